// Imports into a real recipe file: files of each kind found in a folder and put where they
// belong, duplicates skipped, unreadable recipes reported by place, each file whole or not at all,
// devices, pipes and files the user may not read told and passed over, pages and recipes over
// their read limits told and the rest imported, and exports that come back unchanged when
// imported, recipe folders written only into folders of the user's; pages fetched by their links
// from a local server, read as the same page saved to a file is, and every way a fetch fails told.
#include "core/collection.h"
#include "core/recipe_batch.h"
#include "exchange/exporter.h"
#include "exchange/format_list.h"
#include "exchange/importer.h"
#include "exchange/read_limits.h"
#include "exchange/recipe_format.h"
#include "support/ordinary_user.h"
#include "support/page_server.h"
#include "support/temp_db.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using exchange::Importer;
using exchange::ImportReport;
using recipes::Collection;
using recipes::Recipe;

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Each category with its recipe names in stored order: "Soups: Pea Soup, Leek Soup".
std::vector<std::string> contents(const Collection &c)
{
    std::vector<std::string> out;
    for (const QString &category : c.categories())
        out.push_back(QString(category + QLatin1String(": ") + c.recipeNames(category).join(QLatin1String(", ")))
                          .toStdString());
    return out;
}

const QByteArray kJson = R"({"@context": "https://schema.org", "@type": "Recipe", "name": "Pea Soup",
    "author": {"@type": "Person", "name": "Ann Lee"}, "recipeCategory": "Soups",
    "recipeIngredient": ["1 kg peas"], "recipeInstructions": "Simmer."})";

// A page: a block that is no recipe, a recipe in a graph, and look-alikes a parser must not take.
const QByteArray kPage = R"(<!DOCTYPE html><html><head>
<script type="application/ld+json">{"@type": "Organization", "name": "A Kitchen"}</script>
<!-- <script type="application/ld+json">{"@type": "Recipe", "name": "Ghost"}</script> -->
<script>var x = '<script type="application/ld+json">{"@type":"Recipe","name":"Fake"}</script>';</script>
</head><body><div><script type="Application/LD+JSON; charset=utf-8">
{"@graph": [{"@type": "Recipe", "name": "Leek Soup", "recipeCategory": "Soups",
  "recipeIngredient": ["2 leeks"]}, {"@type": "Recipe", "name": "Oat Bread"}]}</script></div></body></html>)";

const QByteArray kMealMaster = "MMMMM----- Recipe via Meal-Master (tm) v8.05\n"
                               "      Title: Rye Loaf\n"
                               " Categories: Breads\n"
                               "      1 kg Rye flour\n"
                               "  Bake.\n"
                               "MMMMM\n"
                               "MMMMM----- Recipe via Meal-Master (tm) v8.05\n"
                               " Categories: Breads\n"
                               "      1    Nothing\n"
                               "MMMMM\n"
                               "---------- Recipe via Meal-Master (tm) v8.02\n"
                               "      Title: Odd Fish\n"
                               " Categories: Fish.Dishes\n"
                               "      1    Trout\n"
                               "-----\n";

TEST(Importer, PutsEachRecipeWhereItBelongsAndSkipsWhatIsThere)
{
    testsupport::TempDb db;
    db.create();
    QTemporaryDir source;
    const QString folder = source.path();
    writeFile(folder + QLatin1String("/a.json"), kJson);
    writeFile(folder + QLatin1String("/sub/page.html"), kPage);
    writeFile(folder + QLatin1String("/sub/deep/old.mmf"), kMealMaster);
    writeFile(folder + QLatin1String("/sub/photo.png"), "\x89PNG not a recipe");
    Collection collection(db.filePath(), testsupport::kPassword);

    const struct {
        const char *what;
        QString category;
        std::vector<std::string> contents;
        int added, skipped, refused;
        std::vector<std::string> lineStarts;  // where each report line begins
    } runs[] = {
        {"first import of the folder",
         {},
         {"Breads: Rye Loaf", "Imported: Odd Fish, Oat Bread", "Soups: Pea Soup, Leek Soup"},
         5, 0, 1,
         {"sub/deep/old.mmf:7: ", "sub/deep/old.mmf:11: The category \"Fish.Dishes\" cannot be made"}},
        {"the same again: every recipe is there already",
         {},
         {"Breads: Rye Loaf", "Imported: Odd Fish, Oat Bread", "Soups: Pea Soup, Leek Soup"},
         0, 5, 1,
         {"sub/deep/old.mmf:7: ", "sub/deep/old.mmf:11: The category \"Fish.Dishes\" cannot be made"}},
        {"into one category, given in other letter case",
         QStringLiteral("soups"),
         {"Breads: Rye Loaf", "Imported: Odd Fish, Oat Bread",
          "Soups: Pea Soup, Leek Soup, Rye Loaf, Odd Fish, Oat Bread"},
         3, 2, 1,
         {"sub/deep/old.mmf:7: "}},
    };
    for (const auto &run : runs) {
        SCOPED_TRACE(run.what);
        const ImportReport report = Importer(collection, run.category).run({folder});
        EXPECT_EQ(contents(collection), run.contents);
        EXPECT_EQ(report.added, run.added);
        EXPECT_EQ(report.skipped, run.skipped);
        EXPECT_EQ(report.refused, run.refused);
        EXPECT_FALSE(report.fileFailed);
        ASSERT_EQ(report.lines.size(), static_cast<qsizetype>(run.lineStarts.size())) << report.text().toStdString();
        for (std::size_t i = 0; i < run.lineStarts.size(); ++i)
            EXPECT_TRUE(report.lines[static_cast<qsizetype>(i)].startsWith(
                QDir::toNativeSeparators(folder + u'/') + QString::fromStdString(run.lineStarts[i])))
                << report.lines[static_cast<qsizetype>(i)].toStdString();
    }
}

TEST(Importer, EachFileGoesInWholeOrNotAtAll)
{
    QTemporaryDir source;
    const QString first = source.filePath(QStringLiteral("1.json"));
    const QString second = source.filePath(QStringLiteral("2.mmf"));
    writeFile(first, kJson);
    writeFile(second, kMealMaster);

    const struct {
        const char *what;
        const char *setUp;          // SQL run on the file before the import
        int cancelAtCall;           // the progress call that cancels; 0: none
        std::vector<std::string> contents;
        bool fileFailed, cancelled;
    } cases[] = {
        {"cancelled while the second file is read", "", 3, {"Soups: Pea Soup"}, false, true},
        {"the second file cannot be written: its fallback name is taken by a view",
         "CREATE VIEW Imported AS SELECT 1", 0, {"Soups: Pea Soup"}, true, false},
        {"a missing file does not stop the others", "", 0,
         {"Breads: Rye Loaf", "Imported: Odd Fish", "Soups: Pea Soup"}, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDb db;
        db.create();
        if (*c.setUp) {
            ASSERT_EQ(db.rawExec(QString::fromUtf8(c.setUp)), 0);
        }
        Collection collection(db.filePath(), testsupport::kPassword);
        int calls = 0;
        QStringList paths = {first, second};
        if (c.fileFailed && !*c.setUp)
            paths.insert(1, source.filePath(QStringLiteral("missing.json")));
        const ImportReport report = Importer(collection, {}).run(paths, [&](qint64 done, qint64 total) {
            EXPECT_LE(done, total);
            return ++calls != c.cancelAtCall;
        });
        EXPECT_EQ(contents(collection), c.contents) << report.text().toStdString();
        EXPECT_EQ(report.fileFailed, c.fileFailed);
        EXPECT_EQ(report.cancelled, c.cancelled);
        EXPECT_EQ(db.rawExec(QStringLiteral("PRAGMA integrity_check")), 0);
    }
}

// Many batches share one index: each category is read once, a duplicate is still found whether
// it was stored before, committed by an earlier batch or written by another program meanwhile,
// and a fingerprint that matches a different recipe never skips it.
TEST(RecipeBatch, FindsDuplicatesThroughFingerprintsReadOncePerCategory)
{
    using Result = recipes::RecipeBatch::Result;
    const auto collide = [](const recipes::DuplicateIndex::Texts &) -> std::uint64_t { return 7; };
    const struct {
        const char *what;
        recipes::DuplicateIndex::Hash hash;
    } hashes[] = {{"the real fingerprint", &recipes::DuplicateIndex::fingerprint},
                  {"every recipe the same fingerprint", collide}};
    const struct {
        const char *what;
        Recipe typed;
        bool commit;
        Result result;
    } steps[] = {
        {"stored, typed with other blanks and an empty author", {QStringLiteral(" Soup  "), {}, QStringLiteral("peas"), QStringLiteral("Boil.")}, true, Result::Duplicate},
        {"stored, but another author", {QStringLiteral("Soup"), QStringLiteral("Ann"), QStringLiteral("peas"), QStringLiteral("Boil.")}, true, Result::Added},
        {"the recipe the batch before added", {QStringLiteral("Soup"), QStringLiteral("Ann"), QStringLiteral("peas"), QStringLiteral("Boil.")}, true, Result::Duplicate},
        {"added by a batch never committed", {QStringLiteral("Stew"), {}, QStringLiteral("beef"), QStringLiteral("Braise.")}, false, Result::Added},
        {"the same again: it was undone", {QStringLiteral("Stew"), {}, QStringLiteral("beef"), QStringLiteral("Braise.")}, true, Result::Added},
        {"written by another program after the index was read", {QStringLiteral("Gumbo"), {}, QStringLiteral("okra"), QStringLiteral("Stir.")}, true, Result::Duplicate},
        {"another program's recipe with one letter changed", {QStringLiteral("Gumbo"), {}, QStringLiteral("Okra"), QStringLiteral("Stir.")}, true, Result::Added},
    };
    for (const auto &h : hashes) {
        SCOPED_TRACE(h.what);
        testsupport::TempDb db;
        db.create();
        db.addCategory(QStringLiteral("Soups"), {testsupport::row(QStringLiteral("Soup "), {}, QStringLiteral("peas "), QStringLiteral("Boil. ")),
                                                 testsupport::row(QStringLiteral("Broth "), {}, QStringLiteral("bones "), QStringLiteral("Simmer. "))});
        Collection collection(db.filePath(), testsupport::kPassword);
        recipes::DuplicateIndex index(h.hash);
        for (const auto &step : steps) {
            SCOPED_TRACE(step.what);
            if (step.typed.name == u"Gumbo" && step.typed.ingredients == u"okra") {
                ASSERT_EQ(db.rawExec(QStringLiteral("INSERT INTO Soups VALUES ('Gumbo ', NULL, 'okra ', 'Stir. ')")), 0);
            }
            recipes::RecipeBatch batch(collection, &index);
            EXPECT_EQ(batch.add(QStringLiteral("Soups"), step.typed), step.result);
            if (step.commit)
                batch.commit();
        }
        // Read once, then once more after the other program's write.
        EXPECT_EQ(index.rowsRead(), 2 + 5);
        EXPECT_EQ(collection.recipeNames(QStringLiteral("Soups")),
                  QStringList({QStringLiteral("Soup"), QStringLiteral("Broth"), QStringLiteral("Soup"), QStringLiteral("Stew"),
                               QStringLiteral("Gumbo"), QStringLiteral("Gumbo")}));
    }
}

TEST(Importer, ReadsACategoryOnceForManyFiles)
{
    testsupport::TempDb db;
    db.create();
    std::vector<testsupport::Row> stored;
    for (int i = 0; i < 50; ++i)
        stored.push_back(testsupport::row(QStringLiteral("Old %1 ").arg(i), {}, QStringLiteral("x "), QStringLiteral("y ")));
    db.addCategory(QStringLiteral("Soups"), stored);
    QTemporaryDir source;
    QStringList files;
    for (int i = 0; i < 6; ++i) {
        files.append(source.filePath(QStringLiteral("%1.json").arg(i)));
        // Every other file repeats a stored recipe.
        const QString name = i % 2 ? QStringLiteral("Old %1").arg(i) : QStringLiteral("New %1").arg(i);
        writeFile(files.back(), QStringLiteral(R"({"@type": "Recipe", "name": "%1", "recipeIngredient": "x",
                                                   "recipeInstructions": "y", "recipeCategory": "Soups"})")
                                    .arg(name).toUtf8());
    }
    Collection collection(db.filePath(), testsupport::kPassword);
    Importer importer(collection, {});
    const ImportReport report = importer.run(files);
    EXPECT_EQ(report.added, 3) << report.text().toStdString();
    EXPECT_EQ(report.skipped, 3);
    EXPECT_EQ(importer.duplicates().rowsRead(), 50);
}

TEST(Importer, ReadsRegularFilesOnlyAndTellsEachFileItCouldNotRead)
{
    // Root reads every file whatever its permissions.
    if (testsupport::ranAsOrdinaryUser())
        return;
    QTemporaryDir source;
    const QString pipe = source.filePath(QStringLiteral("pipe.json"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = source.filePath(QStringLiteral("folder"));
    writeFile(folder + QLatin1String("/a.json"), kJson);
    writeFile(folder + QLatin1String("/locked.json"), kJson);
    writeFile(folder + QLatin1String("/shut/b.json"), kJson);
    ASSERT_TRUE(QFile::link(pipe, folder + QLatin1String("/to-pipe")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), folder + QLatin1String("/to-zero.txt")));
    ASSERT_TRUE(QFile::setPermissions(folder + QLatin1String("/locked.json"), {}));
    ASSERT_TRUE(QFile::setPermissions(folder + QLatin1String("/shut"), {}));
    const auto inFolder = [&](const char *name) { return QDir::toNativeSeparators(folder + u'/' + QLatin1String(name)); };

    const struct {
        const char *what;
        QString path;
        int added, unreadable;
        QStringList told;  // each must be a line of the report
    } cases[] = {
        {"a named pipe", pipe, 0, 1, {QDir::toNativeSeparators(pipe) + QStringLiteral(" is not a regular file (it is a named pipe), so it was not read.")}},
        {"a device", QStringLiteral("/dev/zero"), 0, 1, {QStringLiteral("/dev/zero is not a regular file (it is a device), so it was not read.")}},
        {"a folder with links to both, a file and a subfolder the user may not read, and a recipe",
         folder, 1, 4,
         {inFolder("shut") + QStringLiteral(": The folder cannot be read: Permission denied"),
          inFolder("locked.json") + QStringLiteral(": The file cannot be read: Permission denied"),
          inFolder("to-pipe") + QStringLiteral(" is not a regular file (it is a named pipe), so it was not read."),
          inFolder("to-zero.txt") + QStringLiteral(" is not a regular file (it is a device), so it was not read.")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDb db;
        db.create();
        Collection collection(db.filePath(), testsupport::kPassword);
        // A read that waits for ever would hang the whole suite: stop with a message instead.
        auto running = std::async(std::launch::async, [&] { return Importer(collection, {}).run({c.path}); });
        if (running.wait_for(std::chrono::minutes(2)) != std::future_status::ready) {
            ADD_FAILURE() << "the import of " << c.path.toStdString() << " did not finish";
            std::_Exit(EXIT_FAILURE);
        }
        const ImportReport report = running.get();
        EXPECT_EQ(report.added, c.added) << report.text().toStdString();
        EXPECT_EQ(report.unreadable, c.unreadable);
        EXPECT_EQ(report.refused, 0);
        EXPECT_FALSE(report.fileFailed) << "only some files were not read";
        for (const QString &line : c.told)
            EXPECT_TRUE(report.lines.contains(line)) << line.toStdString() << "\nnot in:\n" << report.text().toStdString();
        EXPECT_TRUE(report.countsLine().endsWith(
            c.unreadable == 1 ? QStringLiteral("; 1 file could not be read.")
                              : QStringLiteral("; %1 files could not be read.").arg(c.unreadable)))
            << report.countsLine().toStdString();
    }
    // The temporary folder can be removed only once it may be entered again.
    QFile::setPermissions(folder + QLatin1String("/shut"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A JSON-LD recipe of exactly size bytes.
QByteArray jsonRecipe(const char *name, qsizetype size)
{
    const QByteArray shell = QByteArray(R"({"@type": "Recipe", "name": ")") + name + R"(", "recipeInstructions": ")";
    return shell + QByteArray(size - shell.size() - 2, 's') + "\"}";
}

// A MealMaster recipe whose lines, between its first and end lines, hold over size bytes.
QByteArray mealMasterRecipe(const char *name, qsizetype size)
{
    QByteArray text = QByteArray("MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: ") + name + "\n\n";
    for (qsizetype held = 0; held <= size; held += 78)
        text += "  " + QByteArray(76, 's') + '\n';
    return text + "MMMMM\n";
}

// Each file is held to a limit: a saved page by its size, told before it is read (the real
// limit, with a sparse file) or once it grows past it while it is read; JSON-LD and MealMaster,
// read as streams, by each recipe, so that a file of any size goes in but a recipe over the limit.
TEST(Importer, HoldsEachFileToItsReadLimitAndImportsTheRest)
{
    QTemporaryDir source;
    const auto path = [&](const char *name) { return source.filePath(QLatin1String(name)); };
    const auto told = [&](const char *name, const char *line) -> QString {
        return QDir::toNativeSeparators(path(name)) + QLatin1String(line);
    };
    writeFile(path("huge.html"), "<!DOCTYPE html><html>");
    ASSERT_EQ(::truncate(QFile::encodeName(path("huge.html")).constData(), qint64(1) << 30), 0);
    QByteArray page = kPage;
    page += QByteArray(2048 - page.size(), ' ');
    writeFile(path("page.html"), page);
    writeFile(path("mixed.json"), "[" + jsonRecipe("A", 100) + ",\n" + jsonRecipe("Big", 2048) + ",\n" + jsonRecipe("B", 100) + "]");
    QByteArray many = "[";
    for (int i = 0; i < 50; ++i)
        many += (i ? "," : "") + jsonRecipe(QByteArray::number(i).constData(), 100);
    writeFile(path("many.json"), many + "]");
    writeFile(path("folder/big/recipe.json"), jsonRecipe("Big", 2048));
    writeFile(path("folder/small/recipe.json"), jsonRecipe("Small", 1024));
    const QByteArray small = mealMasterRecipe("A", 100);
    writeFile(path("mixed.mmf"), small + mealMasterRecipe("Big", 1024) + mealMasterRecipe("B", 100));
    const std::string bigAt = ":" + std::to_string(small.count('\n') + 1);

    using exchange::ReadLimits;
    const struct {
        const char *what;
        QString path;
        ReadLimits limits;
        int added, refused, unreadable;
        QString told;  // a line of the report
    } cases[] = {
        {"a page of 1 GB, against the real limit", path("huge.html"), {}, 0, 0, 1,
         told("huge.html", ": The file is too large: 1 GB, over the 64 MB this program reads. Nothing of this file was imported.")},
        {"a page of the limit", path("page.html"), {.pageBytes = 2048}, 2, 0, 0, {}},
        {"a page over it", path("page.html"), {.pageBytes = 1024}, 0, 0, 1,
         told("page.html", ": The file is too large: 2 KB, over the 1 KB this program reads. Nothing of this file was imported.")},
        {"a JSON-LD recipe of the limit", path("mixed.json"), {.jsonRecipeBytes = 2048}, 3, 0, 0, {}},
        {"a JSON-LD recipe over the limit, between two under it", path("mixed.json"), {.jsonRecipeBytes = 1024}, 2, 1, 0,
         told("mixed.json", ": [1]: The recipe is too large: 2 KB, over the 1 KB this program reads of one recipe, so it was not read.")},
        {"a JSON-LD file over the limits, of recipes under them", path("many.json"), {1024, 1024, 1024}, 50, 0, 0, {}},
        {"a recipe.json over the limit in a folder", path("folder"), {.jsonRecipeBytes = 1024}, 1, 1, 0,
         told("folder/big/recipe.json", ": The recipe is too large: 2 KB, over the 1 KB this program reads of one recipe, so it was not read.")},
        {"a MealMaster recipe over the limit, between two under it", path("mixed.mmf"), {.pageBytes = 1024, .mealMasterRecipeBytes = 1024}, 2, 1, 0,
         told("mixed.mmf", bigAt.c_str()) + QLatin1String(": The recipe is too large: over the 1 KB this program reads of one "
                                                           "recipe (or its end line is missing), so it was not read.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDb db;
        db.create();
        Collection collection(db.filePath(), testsupport::kPassword);
        Importer importer(collection, {});
        importer.setReadLimits(c.limits);
        const ImportReport report = importer.run({c.path});
        EXPECT_EQ(report.added, c.added) << report.text().toStdString();
        EXPECT_EQ(report.refused, c.refused);
        EXPECT_EQ(report.unreadable, c.unreadable);
        EXPECT_FALSE(report.fileFailed);
        if (!c.told.isEmpty()) {
            EXPECT_TRUE(report.lines.contains(c.told)) << c.told.toStdString() << "\nnot in:\n" << report.text().toStdString();
        }
    }

    // A page that grows past the limit while it is read is not read on.
    class Growing : public QBuffer {
    public:
        qint64 size() const override { return 100; }
    } growing;
    growing.setData(QByteArray(4096, 'x'));
    ASSERT_TRUE(growing.open(QIODevice::ReadOnly));
    try {
        exchange::readWhole(growing, 2048);
        ADD_FAILURE() << "a page read on past the limit";
    } catch (const exchange::FileTooLarge &e) {
        EXPECT_EQ(e.reason().toStdString(), "The file is too large: it grew while it was read, past the 2 KB this program reads.");
        EXPECT_LE(growing.pos(), 2049);
    }
}

// Recipes that test an exchange format: markup characters, non-ASCII text, lines, blanks.
std::vector<Recipe> trickyRecipes()
{
    return {
        {QStringLiteral("Crème brûlée <classic> & \"best\""), QStringLiteral("Zoë O'Neil & Søn"),
         QStringLiteral("Yield: 6 ramekins\r\n500 ml cream\r\n6 egg yolks\r\n100 g sugar (½ cup)"),
         QStringLiteral("Heat the cream to 80 °C.\r\nWhisk in the yolks & sugar: <b>gently</b>.\r\nBake at 150 °C.")},
        {QStringLiteral("Ma po tofu 麻婆豆腐"), QString(), QStringLiteral("400 g tofu\r\n1 tbsp doubanjiang"),
         QStringLiteral("Fry, then simmer.")},
        {QStringLiteral("Toast"), QStringLiteral("Bo"), QStringLiteral("2 slices bread"), QStringLiteral("Toast it.")},
    };
}

TEST(Exporter, WhatIsExportedComesBackWhenImported)
{
    const struct {
        const char *format;
        bool keepsAuthor;
    } cases[] = {{"jsonld", true}, {"mealmaster", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        const exchange::RecipeFormat *format = exchange::formats::writerNamed(QLatin1String(c.format));
        ASSERT_TRUE(format);
        testsupport::TempDb from;
        from.create();
        Collection source(from.filePath(), testsupport::kPassword);
        source.addCategory(QStringLiteral("Desserts"));
        source.addCategory(QStringLiteral("Plats du jour"));
        const std::vector<Recipe> recipes = trickyRecipes();
        source.addRecipe(QStringLiteral("Desserts"), recipes[0]);
        source.addRecipe(QStringLiteral("Plats du jour"), recipes[1]);
        source.addRecipe(QStringLiteral("Plats du jour"), recipes[2]);

        QTemporaryDir out;
        const QString file = out.filePath(QStringLiteral("all.") + format->suffixes().front());
        QString error;
        ASSERT_TRUE(format->exportTo(file, source, source.categories(), {}, &error)) << error.toStdString();

        testsupport::TempDb to;
        to.create();
        Collection target(to.filePath(), testsupport::kPassword);
        const ImportReport report = Importer(target, {}).run({file});
        EXPECT_EQ(report.added, 3) << report.text().toStdString();
        EXPECT_EQ(report.refused, 0);
        ASSERT_EQ(target.categories(), source.categories());
        for (const QString &category : source.categories()) {
            const QStringList names = source.recipeNames(category);
            ASSERT_EQ(target.recipeNames(category), names);
            for (const QString &name : names) {
                Recipe expected = *source.recipe(category, name);
                if (!c.keepsAuthor)
                    expected.author.clear();
                EXPECT_EQ(*target.recipe(category, name), expected);
            }
        }
    }
}

// A device that takes nothing, as a full disk.
class Full : public QIODevice {
public:
    Full() { open(WriteOnly); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64) override { return -1; }
};

TEST(Exporter, StopsWhenCancelledOrRefused)
{
    testsupport::TempDb db;
    db.create();
    Collection collection(db.filePath(), testsupport::kPassword);
    collection.addCategory(QStringLiteral("Breads"));
    for (const Recipe &r : trickyRecipes())
        collection.addRecipe(QStringLiteral("Breads"), r);
    for (const auto write : {exchange::writeJsonLdRecipes, exchange::writeMealMasterRecipes}) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        int seen = 0;
        EXPECT_FALSE(write(buffer, collection, {QStringLiteral("Breads")}, [&](int done, int total) {
            EXPECT_EQ(total, 3);
            return ++seen < 2 && done < total;
        }));
        Full full;
        EXPECT_FALSE(write(full, collection, {QStringLiteral("Breads")}, {}));
    }
}

// The recipes of a collection, row for row: category, then the four fields.
std::vector<std::vector<QString>> rowsOf(const Collection &collection)
{
    std::vector<std::vector<QString>> rows;
    for (const QString &category : collection.categories())
        collection.readAll(category, [&](std::int64_t, const Recipe &stored) {
            std::vector<QString> row{category};
            for (int i = 0; i < recipes::schema::kFieldCount; ++i)
                row.push_back(recipes::schema::decode(stored.field(i)));
            rows.push_back(std::move(row));
        });
    std::sort(rows.begin(), rows.end());
    return rows;
}

QStringList entriesOf(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    names.sort();
    return names;
}

TEST(FolderExport, EveryRecipeComesBackFromItsOwnFolder)
{
    const exchange::RecipeFormat *folders = exchange::formats::writerNamed(QStringLiteral("folder"));
    ASSERT_TRUE(folders && folders->writesFolder());
    testsupport::TempDb from;
    from.create();
    Collection source(from.filePath(), testsupport::kPassword);
    const QString longName = QString(120, QChar(0xE9));  // two bytes each in UTF-8
    const struct {
        const char *category;
        Recipe recipe;
        const char *folder;  // its folder's name
    } recipes[] = {
        {"Breads", {QStringLiteral("Toast"), QString(), QStringLiteral("2 slices bread"), QStringLiteral("Toast it.")},
         "Toast"},
        {"Breakfast", {QStringLiteral("Toast"), QStringLiteral("Bo"), QStringLiteral("1 slice"), QStringLiteral("Butter.")},
         "Toast (4)"},
        // A second recipe of the same name in its category keeps its own folder when exported again.
        {"Breads", {QStringLiteral("Toast"), QString(), QStringLiteral("1 bagel"), QStringLiteral("Halve it.")},
         "Toast (2)"},
        {"Breads", {QStringLiteral("TOAST"), QString(), QStringLiteral("3 slices"), QStringLiteral("Loud.")}, "TOAST (3)"},
        {"Breads", {QStringLiteral("Salt/Pepper bread"), QString(), QStringLiteral("salt"), QStringLiteral("Mix.")},
         "Salt_Pepper bread"},
        {"Breads", {QStringLiteral(".."), QString(), QStringLiteral("x"), QStringLiteral("y")}, "Recipe"},
        {"Breads", {QStringLiteral(".hidden loaf"), QString(), QStringLiteral("x"), QStringLiteral("y")}, "hidden loaf"},
        {"Breads", {QStringLiteral("Nul"), QString(), QStringLiteral("x"), QStringLiteral("z")}, "Nul_"},
        {"Breads", {QStringLiteral("com7.loaf"), QString(), QStringLiteral("x"), QStringLiteral("z")}, "com7.loaf_"},
        {"Breads", {longName, QString(), QStringLiteral("x"), QStringLiteral("y")}, nullptr},
        {"Breads", {QStringLiteral("Ma po tofu 麻婆豆腐"), QStringLiteral("Zoë"), QStringLiteral("400 g tofu"),
                    QStringLiteral("Fry.")},
         "Ma po tofu 麻婆豆腐"},
        {"Breads", {QStringLiteral("Spaced  out"), QString(),
                    QStringLiteral("Yield: 6 ramekins\r\n  500 ml   cream\r\n6 egg yolks"),
                    QStringLiteral("Heat  gently.\r\nWhisk & <b>bake</b>.")},
         "Spaced out"},
    };
    for (const auto &r : recipes) {
        if (!source.categories().contains(QLatin1String(r.category)))
            source.addCategory(QLatin1String(r.category));
        source.addRecipe(QLatin1String(r.category), r.recipe);
    }
    QTemporaryDir out;
    const QString dir = out.filePath(QStringLiteral("shared/recipes"));
    ASSERT_TRUE(QDir().mkpath(out.filePath(QStringLiteral("shared"))));
    QString error;
    ASSERT_TRUE(folders->exportTo(dir, source, source.categories(), {}, &error)) << error.toStdString();

    const QStringList made = entriesOf(dir);
    EXPECT_EQ(made.size(), qsizetype(std::size(recipes))) << made.join(u'|').toStdString();
    for (const auto &r : recipes) {
        const QString folder = r.folder ? QString::fromUtf8(r.folder) : longName.first(50);
        EXPECT_TRUE(QFileInfo(QDir(dir).filePath(folder + QStringLiteral("/recipe.json"))).isFile())
            << folder.toStdString() << " not in " << made.join(u'|').toStdString();
    }
    QFile one(QDir(dir).filePath(QStringLiteral("Toast/recipe.json")));
    ASSERT_TRUE(one.open(QIODevice::ReadOnly));
    const QByteArray json = one.readAll().trimmed();
    EXPECT_TRUE(json.startsWith('{') && json.contains("\"recipeCategory\": \"Breads\"")) << json.toStdString();

    const auto imported = [&] {
        testsupport::TempDb to;
        to.create();
        Collection target(to.filePath(), testsupport::kPassword);
        const ImportReport report = Importer(target, {}).run({dir});
        EXPECT_EQ(report.refused, 0) << report.text().toStdString();
        return rowsOf(target);
    };
    EXPECT_EQ(imported(), rowsOf(source));

    // Again after an edit and an addition: updated in place, added, and nothing else touched.
    writeFile(QDir(dir).filePath(QStringLiteral("Toast/full.jpg")), "picture");
    Recipe edited = *source.recipe(QStringLiteral("Breads"), QStringLiteral("Toast"));
    edited.instructions = QStringLiteral("Toast it well.");
    source.updateRecipe(QStringLiteral("Breads"), QStringLiteral("Toast"), edited);
    source.addRecipe(QStringLiteral("Breads"), {QStringLiteral("Rye"), QString(), QStringLiteral("rye"), QStringLiteral("Bake.")});
    ASSERT_TRUE(folders->exportTo(dir, source, source.categories(), {}, &error)) << error.toStdString();
    QStringList expected = made;
    expected.append(QStringLiteral("Rye"));
    expected.sort();
    EXPECT_EQ(entriesOf(dir), expected);
    EXPECT_EQ(entriesOf(QDir(dir).filePath(QStringLiteral("Toast"))),
              (QStringList{QStringLiteral("full.jpg"), QStringLiteral("recipe.json")}));
    EXPECT_EQ(imported(), rowsOf(source));

    // A link where a recipe's folder or its recipe.json would be is refused, its target untouched.
    QTemporaryDir elsewhere;
    writeFile(elsewhere.filePath(QStringLiteral("recipe.json")), "mine");
    const struct {
        const char *what;
        QString link;
        QString target;
    } links[] = {
        {"a recipe folder", QStringLiteral("Rye"), elsewhere.path()},
        {"a recipe.json", QStringLiteral("Rye/recipe.json"), elsewhere.filePath(QStringLiteral("recipe.json"))},
        {"the export folder", QString(), elsewhere.path()},
    };
    for (const auto &l : links) {
        SCOPED_TRACE(l.what);
        const QString at = l.link.isEmpty() ? dir : QDir(dir).filePath(l.link);
        ASSERT_TRUE(QDir(at).removeRecursively());
        if (l.link.endsWith(QLatin1String(".json"))) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(at).path()));
        }
        ASSERT_TRUE(QFile::link(l.target, at));
        EXPECT_FALSE(folders->exportTo(dir, source, source.categories(), {}, &error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("The folder %1 could not be written: ").arg(dir))) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String("symbolic link"))) << error.toStdString();
        EXPECT_EQ(entriesOf(elsewhere.path()), QStringList{QStringLiteral("recipe.json")});
        QFile kept(elsewhere.filePath(QStringLiteral("recipe.json")));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "mine");
        ASSERT_TRUE(QFile::remove(at));
    }
}

TEST(FolderExport, WritesOnlyIntoFoldersOfTheUsersOwnAndNeverKeepsAPlantedFilesMode)
{
    const exchange::RecipeFormat *folders = exchange::formats::writerNamed(QStringLiteral("folder"));
    ASSERT_TRUE(folders);
    testsupport::TempDb from;
    from.create();
    Collection source(from.filePath(), testsupport::kPassword);
    source.addCategory(QStringLiteral("Breads"));
    source.addRecipe(QStringLiteral("Breads"), {QStringLiteral("Toast"), QString(), QStringLiteral("bread"),
                                                QStringLiteral("Toast it.")});
    // A recipe.json that matches the recipe, so that the export would write over it.
    const QByteArray planted = R"({"@type": "Recipe", "name": "Toast", "recipeCategory": "Breads"})";
    // Only root can give a folder to another user.
    const bool root = ::geteuid() == 0;
    const mode_t umaskWas = ::umask(022);
    const struct {
        const char *what;
        const char *changed;  // what is given the mode and owner, in the export folder ("" for itself)
        mode_t mode;
        bool stranger;        // given to another user
        const char *refusal;  // the error after "The folder DIR could not be written: "; none: exported
    } cases[] = {
        {"the export folder of another user", "", 0755, true, "it belongs to another user"},
        {"the export folder others may write", "", 0777, false, "others may write to it (its permissions are 777)"},
        {"the export folder its group may write", "", 0770, false, "others may write to it (its permissions are 770)"},
        {"a recipe folder of another user", "Toast", 0755, true, "Toast: it belongs to another user"},
        {"a recipe folder others may write", "Toast", 0757, false,
         "Toast: others may write to it (its permissions are 757)"},
        {"a recipe.json anyone may write, in folders of the user's", "Toast/recipe.json", 0666, false, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.stranger && !root)
            continue;
        QTemporaryDir out;
        const QString dir = out.filePath(QStringLiteral("recipes"));
        const QString json = dir + QStringLiteral("/Toast/recipe.json");
        writeFile(json, planted);
        ASSERT_EQ(::chmod(QFile::encodeName(json).constData(), 0666), 0);
        const QByteArray changed = QFile::encodeName(*c.changed ? dir + u'/' + QLatin1String(c.changed) : dir);
        ASSERT_EQ(::chmod(changed.constData(), c.mode), 0);
        if (c.stranger) {
            ASSERT_EQ(::chown(changed.constData(), 12345, 12345), 0);
        }

        QString error;
        const bool exported = folders->exportTo(dir, source, source.categories(), {}, &error);
        QFile written(json);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(json).constData(), &st), 0);
        if (c.refusal) {
            EXPECT_FALSE(exported);
            EXPECT_EQ(error.toStdString(), QStringLiteral("The folder %1 could not be written: %2; recipes are "
                                                          "exported only into folders of yours.")
                                               .arg(dir, QLatin1String(c.refusal))
                                               .toStdString());
            EXPECT_EQ(written.readAll(), planted);
        } else {
            EXPECT_TRUE(exported) << error.toStdString();
            EXPECT_NE(written.readAll(), planted);
            EXPECT_EQ(st.st_mode & 07777, 0644u) << "a new file's mode under the umask 022";
        }
    }
    ::umask(umaskWas);
    if (!root)
        GTEST_SKIP() << "the folders of another user were left out: only root can make them";
}

// Every recipe of every category, whole, in stored order.
std::vector<std::string> allRows(const Collection &c)
{
    std::vector<std::string> out;
    for (const QString &category : c.categories())
        c.readAll(category, [&](std::int64_t, const Recipe &r) {
            out.push_back(QStringList{category, r.name, r.author, r.ingredients, r.instructions}.join(u'|').toStdString());
        });
    return out;
}

// A page whose recipe has words a wrong character set would garble.
QByteArray creme(const QByteArray &meta, const QByteArray &name)
{
    return "<!DOCTYPE html><html><head>" + meta + "<title>x</title><script type=\"application/ld+json\">"
           R"({"@context": "https://schema.org", "@type": "Recipe", "name": ")" + name + R"(",
           "recipeCategory": "Soups", "recipeIngredient": ["2 leeks"], "recipeInstructions": "Simmer."}</script>
           </head><body><p>)" + QByteArray(2000, 'x') + "</p></body></html>";
}

TEST(Importer, ImportsAPageByItsLinkAndTellsWhyALinkFailed)
{
#if defined(__SANITIZE_THREAD__)
    // Qt runs every fetch on a network thread of its own and hands its events over inside the
    // uninstrumented Qt Core, which ThreadSanitizer takes for races. No thread of ours is here:
    // the fetch runs on the caller's, and the page server's thread is a plain one it does see.
    GTEST_SKIP() << "Qt's network thread hands over where ThreadSanitizer cannot see";
#endif
    using testsupport::PageReply;
    using testsupport::PageServer;
    testsupport::PageServer server;
    const QByteArray utf8Page = creme({}, "Cr\xC3\xA8me Soup \xE2\x82\xAC");
    server.serve("/page", {"HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n", utf8Page});
    server.serve("/recipe.json", {"HTTP/1.1 200 OK\r\nContent-Type: application/ld+json\r\n", kJson});
    server.serve("/header-1252", {"HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=windows-1252\r\n",
                                  creme({}, "Cr\xE8me Soup \x80")});
    server.serve("/meta-1252", {"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n",
                                creme(R"(<meta http-equiv="Content-Type" content="text/html; charset=windows-1252">)",
                                      "Cr\xE8me Soup \x80")});
    server.serve("/r1", PageServer::redirectTo("/r2"));
    server.serve("/r2", PageServer::redirectTo("/page"));
    for (int i = 0; i < 5; ++i)
        server.serve("/loop" + QByteArray::number(i), PageServer::redirectTo("/loop" + QByteArray::number(i + 1)));
    server.serve("/loop5", PageServer::redirectTo("/page"));
    server.serve("/big", {"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n", creme({}, QByteArray(70 * 1024, 'a')),
                          false, false});
    PageReply huge{"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 100000000\r\n", {}};
    huge.keepOpen = true;
    server.serve("/huge", huge);
    server.serve("/silent", {{}, {}, true});
    server.serve("/picture", {"HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n", "\x89PNG"});
    server.serve("/plain", {"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n", "<html><p>Soup.</p></html>"});
    // Past Qt's own check too, which stops unpacking a page many times its packed size.
    server.serve("/packed", PageServer::gzipped(creme({}, QByteArray(1024 * 1024, ' '))));
    server.serve("/to-file", PageServer::redirectTo("file:///etc/hostname"));
    server.serve("/to-ftp", PageServer::redirectTo("ftp://alice:S3cretPw@127.0.0.1/page"));
    server.serve("/to-data", PageServer::redirectTo("data:text/html,<p>Soup.</p>"));
    // A link's name and password are for its server: no report line and no recipe holds them.
    const QLatin1String secret("alice:S3cretPw@");
    const auto withSecret = [&](QString link) { return link.insert(link.indexOf(u"//") + 2, secret); };
    const QString closed = QStringLiteral("http://127.0.0.1:%1/page").arg(PageServer::closedPort());
    const QString creme = QString::fromUtf8("Cr\xC3\xA8me Soup \xE2\x82\xAC");
    using namespace std::chrono_literals;

    const struct {
        const char *what;
        QString link;
        exchange::FetchLimits limits;
        bool cancel;
        QString name;  // the recipe that goes in; none: the link fails with lineHas
        const char *lineHas;
        int unreadable;
    } cases[] = {
        {"a page", server.url("/page"), {}, false, creme, "", 0},
        {"a page by a link with a password", withSecret(server.url("/page")), {}, false, creme, "", 0},
        {"JSON-LD served as JSON", QStringLiteral("HTTP") + server.url("/recipe.json").mid(4), {}, false, QStringLiteral("Pea Soup"), "", 0},
        {"windows-1252 declared by the server", server.url("/header-1252"), {}, false, creme, "", 0},
        {"windows-1252 declared in the page", server.url("/meta-1252"), {}, false, creme, "", 0},
        {"two redirects", server.url("/r1"), {}, false, creme, "", 0},
        {"six redirects", server.url("/loop0"), {}, false, {}, "redirected more than 5 times", 1},
        {"not there", server.url("/gone"), {}, false, {}, "The server answered 404 Not Found.", 1},
        {"not there, by a link with a password", withSecret(server.url("/gone")), {}, false, {},
         "The server answered 404 Not Found.", 1},
        {"more than the limit arrives", server.url("/big"), {30s, 64 * 1024}, false, {}, "over the 64 KB", 1},
        {"a Content-Length over the limit", server.url("/huge"), {}, false, {}, "95.4 MB, over the 20 MB", 1},
        {"packed, over the limit once unpacked", server.url("/packed"), {30s, 64 * 1024}, false, {},
         "The page is too large once unpacked", 1},
        {"redirected to file:", server.url("/to-file"), {}, false, {},
         "The link was redirected to a file: link, which is not followed.", 1},
        {"redirected to ftp:", server.url("/to-ftp"), {}, false, {},
         "The link was redirected to a ftp: link, which is not followed.", 1},
        {"redirected to data:", server.url("/to-data"), {}, false, {},
         "The link was redirected to a data: link, which is not followed.", 1},
        {"a server that never answers", server.url("/silent"), {500ms}, false, {}, "did not come within 0.5 s", 1},
        {"cancelled while waiting", server.url("/silent"), {}, true, {}, "Cancelled", 0},
        {"connection refused", closed, {}, false, {}, "refused the connection", 1},
        {"not a web page", server.url("/picture"), {}, false, {}, "not a web page: the server calls it image/png", 1},
        {"another scheme", QStringLiteral("ftp://127.0.0.1/page"), {}, false, {}, "Only http and https", 1},
        {"another scheme with a password", QStringLiteral("ftp://alice:S3cretPw@127.0.0.1/page"), {}, false, {},
         "Only http and https", 1},
        {"a file link", QStringLiteral("file:///etc/hostname"), {}, false, {}, "Only http and https", 1},
        {"no recipe on the page", server.url("/plain"), {}, false, {}, "The page holds no recipe this program can read.", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDb db;
        db.create();
        Collection collection(db.filePath(), testsupport::kPassword);
        Importer importer(collection, {});
        importer.setFetchLimits(c.limits);
        const ImportReport report = importer.run({c.link}, [&](qint64, qint64) { return !c.cancel; });
        EXPECT_FALSE(report.fileFailed);
        EXPECT_EQ(report.unreadable, c.unreadable) << report.text().toStdString();
        EXPECT_EQ(report.unfetched, c.unreadable);
        if (c.unreadable > 0) {
            EXPECT_TRUE(report.countsLine().endsWith(QLatin1String("; 1 link could not be fetched.")));
        }
        EXPECT_EQ(report.cancelled, c.cancel);
        EXPECT_FALSE(report.text().contains(QLatin1String("S3cretPw"))) << report.text().toStdString();
        if (!c.name.isEmpty()) {
            EXPECT_EQ(report.added, 1) << report.text().toStdString();
            EXPECT_TRUE(collection.recipe(QStringLiteral("Soups"), c.name).has_value()) << report.text().toStdString();
            EXPECT_TRUE(server.lastRequest().contains("\r\nUser-Agent: Saporium/"));
        } else {
            EXPECT_EQ(report.added, 0);
            ASSERT_FALSE(report.lines.isEmpty());
            EXPECT_TRUE(report.lines.front().startsWith(QString(c.link).remove(secret) + QLatin1String(": ")))
                << report.lines.front().toStdString();
            EXPECT_TRUE(report.lines.front().contains(QLatin1String(c.lineHas))) << report.lines.front().toStdString();
            EXPECT_TRUE(collection.categories().isEmpty() || allRows(collection).empty());
        }
    }

    // A fetched page and the same bytes saved to a file give the same rows; the fetched one ends
    // its instructions with the link when the recipe names no source of its own. Neither keeps a
    // name and password, the fetched link's or the recipe's own.
    const auto withUrl = [&](const QByteArray &url) {
        return QByteArray(utf8Page).replace("\"recipeCategory\"", QByteArray("\"url\": \"" + url + "\", \"recipeCategory\""));
    };
    const QByteArray plainUrl = "https://recipes.example/creme";
    const QByteArray secretUrl = "https://alice:S3cretPw@recipes.example/creme";
    server.serve("/with-url", {"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n", withUrl(plainUrl)});
    server.serve("/with-secret-url", {"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n", withUrl(secretUrl)});
    const struct {
        const char *what;
        QString link;
        QByteArray page;
        QString fromLinkOnly;  // what only the fetched page's instructions end with
    } pages[] = {
        {"/page", server.url("/page"), utf8Page, QStringLiteral("\r\nSource: ") + server.url("/page")},
        {"/with-url", server.url("/with-url"), withUrl(plainUrl), {}},
        {"/page by a link with a password", withSecret(server.url("/page")), utf8Page,
         QStringLiteral("\r\nSource: ") + server.url("/page")},
        {"/with-secret-url", server.url("/with-secret-url"), withUrl(secretUrl), {}},
    };
    for (const auto &p : pages) {
        SCOPED_TRACE(p.what);
        testsupport::TempDb fetched, saved;
        fetched.create();
        saved.create();
        QTemporaryDir folder;
        writeFile(folder.filePath(QStringLiteral("page.html")), p.page);
        Collection fromLink(fetched.filePath(), testsupport::kPassword);
        Collection fromFile(saved.filePath(), testsupport::kPassword);
        Importer(fromLink, {}).run({p.link});
        Importer(fromFile, {}).run({folder.filePath(QStringLiteral("page.html"))});
        const std::vector<std::string> linkRows = allRows(fromLink), fileRows = allRows(fromFile);
        ASSERT_EQ(linkRows.size(), 1u);
        ASSERT_EQ(fileRows.size(), 1u);
        // The stored instructions keep their trailing blank after the added line.
        std::string expected = fileRows.front();
        expected.insert(expected.size() - (expected.ends_with(' ') ? 1 : 0), p.fromLinkOnly.toStdString());
        EXPECT_EQ(linkRows.front(), expected);
        EXPECT_NE(linkRows.front().find("\r\nSource: http"), std::string::npos);
        EXPECT_EQ(linkRows.front().find("S3cretPw"), std::string::npos) << linkRows.front();
        EXPECT_EQ(fileRows.front().find("S3cretPw"), std::string::npos) << fileRows.front();
    }
}

}  // namespace
