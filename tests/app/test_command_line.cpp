// The command line: which arguments it takes from the window, what each command does to a real
// recipe file, its exit codes and messages, and the program itself making a PDF with no display.
#include "app/command_line.h"
#include "app/usage.h"
#include "core/backups.h"
#include "core/collection.h"
#include "core/recipe.h"
#include "support/page_server.h"
#include "support/temp_db.h"

#include "exchange/format_list.h"
#include "exchange/mealmaster_writer.h"
#include "exchange/recipe_format.h"
#include "ui/print/pdf_format.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include <sys/stat.h>

namespace {

// The PDF cookbook is on the list before anything reads it, as the program's start puts it there.
const bool kPdfAdded = (printdoc::addPdfFormat(), true);

TEST(CommandLine, TakesOnlyItsOwnCommandsFromTheWindow)
{
    const struct {
        QStringList arguments;
        bool wanted, gui;
        const char *file = nullptr;  // the recipe file the window opens
    } cases[] = {
        {{QStringLiteral("saporium")}, false, false},
        {{QStringLiteral("saporium"), QStringLiteral("-platform"), QStringLiteral("offscreen")}, false, false},
        {{QStringLiteral("saporium"), QStringLiteral("--help")}, true, false},
        {{QStringLiteral("saporium"), QStringLiteral("import"), QStringLiteral("a.json")}, true, false},
        {{QStringLiteral("saporium"), QStringLiteral("export"), QStringLiteral("--format"), QStringLiteral("pdf")}, true, true},
        {{QStringLiteral("saporium"), QStringLiteral("export"), QStringLiteral("--format=pdf")}, true, true},
        {{QStringLiteral("saporium"), QStringLiteral("export"), QStringLiteral("--format=html")}, true, false},
        {{QStringLiteral("saporium"), QStringLiteral("export"), QStringLiteral("-format"), QStringLiteral("pdf")}, true, true},
        {{QStringLiteral("saporium"), QStringLiteral("export"), QStringLiteral("--output"), QStringLiteral("pdf")}, true, false},
        {{QStringLiteral("saporium"), QStringLiteral("--style=fusion"), QStringLiteral("-reverse")}, false, false},
        {{QStringLiteral("saporium"), QStringLiteral("frobnicate")}, false, false, "frobnicate"},
        {{QStringLiteral("saporium"), QStringLiteral("/home/cook/Other.mdb")}, false, false, "/home/cook/Other.mdb"},
        {{QStringLiteral("saporium"), QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("b.mdb"),
          QStringLiteral("-reverse")},
         false, false, "b.mdb"},
        {{QStringLiteral("saporium"), QStringLiteral("a.mdb"), QStringLiteral("b.mdb")}, true, false},
        {{QStringLiteral("saporium"), QStringLiteral("a.mdb"), QStringLiteral("--bogus")}, true, false},
        {{QStringLiteral("saporium"), QStringLiteral("search")}, true, false},
        {{QStringLiteral("saporium"), QStringLiteral("-")}, true, false},
        {{QStringLiteral("saporium"), QStringLiteral("--bogus")}, true, false},
        {{QStringLiteral("saporium"), QStringLiteral("-platform")}, true, false},
        {{QStringLiteral("saporium"), QStringLiteral("-name"), QStringLiteral("cook"), QStringLiteral("-cmap")}, false, false},
        {{QStringLiteral("saporium"), QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("export"),
          QStringLiteral("--format=pdf")},
         true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        EXPECT_EQ(cli::wanted(c.arguments), c.wanted);
        EXPECT_EQ(cli::needsGui(c.arguments), c.gui);
        EXPECT_EQ(cli::windowFile(c.arguments), c.file ? std::optional(QString::fromUtf8(c.file)) : std::nullopt);
    }
}

TEST(CommandLine, ImportsExportsAndSaysHowItWent)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("Recipe.mdb"));
    const auto write = [&](const char *name, const QByteArray &bytes) {
        QFile file(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const QString good = write("good.json", R"({"@type": "Recipe", "name": "Pea Soup", "recipeCategory": "Soups"})");
    const QString empty = write("empty.json", R"({"@type": "WebPage"})");
    const QString out = dir.filePath(QStringLiteral("out.json"));
    const QString backup = dir.filePath(QStringLiteral("before-later.mdb"));
    const QString pipe = dir.filePath(QStringLiteral("pipe.json"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString planted = dir.filePath(QStringLiteral("planted.json"));
    ASSERT_TRUE(QFile::link(good, planted));
    testsupport::PageServer server;
    server.serve("/broth", {"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n",
                            R"(<html><script type="application/ld+json">{"@type": "Recipe", "name": "Leek Broth"}</script></html>)"});

    const struct {
        QStringList arguments;  // after the program's name; "DB" is the recipe file
        int exitCode;
        const char *said;  // in stdout or stderr
        const char *notSaid = nullptr;
    } steps[] = {
        {{QStringLiteral("--version")}, cli::Done, "saporium "},
        // Laid out as help2man reads it: the program on the "Usage:" line makes the manual page's synopsis.
        {{QStringLiteral("--help")}, cli::Done, "Usage: saporium [FILE]\n  or:  saporium import [--database FILE]"},
        {{QStringLiteral("import")}, cli::Failed, "name at least one file"},
        {{QStringLiteral("import"), QStringLiteral("--bogus"), good}, cli::Failed, "import: unknown option --bogus."},
        {{QStringLiteral("import"), good}, cli::Done, "Made a new recipe file"},
        {{QStringLiteral("import"), good, empty}, cli::SomeRefused, "0 added, 1 skipped, 1 refused."},
        {{QStringLiteral("import"), QStringLiteral("--category"), QStringLiteral("Mine"), good}, cli::Done,
         "1 added, 0 skipped, 0 refused."},
        {{QStringLiteral("import"), dir.filePath(QStringLiteral("missing.json"))}, cli::Failed, "There is no such file"},
        {{QStringLiteral("import"), pipe, good}, cli::SomeRefused, "is not a regular file"},
        {{QStringLiteral("export"), QStringLiteral("--format"), QStringLiteral("jsonld"), QStringLiteral("--output"),
          planted},
         cli::Failed, "symbolic link"},
        {{QStringLiteral("search"), QStringLiteral("pea")}, cli::Done, "Mine\tPea Soup\nSoups\tPea Soup\n"},
        {{QStringLiteral("search"), QStringLiteral("--category=soups"), QStringLiteral("--database"),
          dir.filePath(QStringLiteral("Recipe")), QStringLiteral("pea")},
         cli::Done, "Soups\tPea Soup\n", "Mine"},
        {{QStringLiteral("search"), QStringLiteral("--database"), dir.path(), QStringLiteral("pea")}, cli::Failed,
         "is a folder, not a recipe file"},
        {{QStringLiteral("search"), QStringLiteral("lentil")}, cli::SomeRefused, ""},
        {{QStringLiteral("search"), QStringLiteral("pea"), QStringLiteral("-garlic")}, cli::Done,
         "Mine\tPea Soup\nSoups\tPea Soup\n"},
        {{QStringLiteral("search"), QStringLiteral("pea"), QStringLiteral("-soup")}, cli::SomeRefused, ""},
        {{QStringLiteral("search"), QStringLiteral("--"), QStringLiteral("pea"), QStringLiteral("--category")},
         cli::Done, "Mine\tPea Soup\n"},
        {{QStringLiteral("search"), QStringLiteral("pea"), QStringLiteral("--soup")}, cli::Failed,
         "search: unknown option --soup."},
        {{QStringLiteral("search")}, cli::Failed, "give the words"},
        {{QStringLiteral("export"), QStringLiteral("--output"), out}, cli::Failed, "--format is needed"},
        {{QStringLiteral("export"), QStringLiteral("--format"), QStringLiteral("docx"), QStringLiteral("--output"), out},
         cli::Failed, "unknown format docx"},
        {{QStringLiteral("export"), QStringLiteral("--format"), QStringLiteral("jsonld")}, cli::Failed, "--output"},
        {{QStringLiteral("export"), QStringLiteral("--category"), QStringLiteral("Nope"), QStringLiteral("--format"),
          QStringLiteral("jsonld"), QStringLiteral("--output"), out},
         cli::Failed, "no category named Nope"},
        {{QStringLiteral("export"), QStringLiteral("--category"), QStringLiteral("mine"), QStringLiteral("--format"),
          QStringLiteral("jsonld"), QStringLiteral("--output"), out},
         cli::Done, "Exported 1 recipe to"},
        {{QStringLiteral("export"), QStringLiteral("--format"), QStringLiteral("mealmaster"), QStringLiteral("--output"),
          dir.filePath(QStringLiteral("no/such/folder/x.mmf"))},
         cli::Failed, "could not be written"},
        {{QStringLiteral("backup"), QStringLiteral("--output"), good}, cli::Failed, "exists already"},
        {{QStringLiteral("backup"), QStringLiteral("--output"), backup}, cli::Done, "Backed up"},
        {{QStringLiteral("restore")}, cli::Failed, "name the one backup"},
        {{QStringLiteral("restore"), good}, cli::Failed, "was not restored"},
        {{QStringLiteral("import"), QStringLiteral("--category"), QStringLiteral("Later"), good}, cli::Done, "1 added"},
        {{QStringLiteral("restore"), backup}, cli::Done, "Restored"},
        {{QStringLiteral("import"), QStringLiteral("--category"), QStringLiteral("Mine"), server.url("/broth")},
         cli::Done, "1 added, 0 skipped, 0 refused."},
        {{QStringLiteral("import"), server.url("/gone"), QStringLiteral("ftp://127.0.0.1/x")}, cli::SomeRefused,
         "ftp://127.0.0.1/x: Only http and https links can be fetched, not ftp links. Nothing of it was imported.\n"
         "http://127.0.0.1:"},
        {{QStringLiteral("import"), server.url("/gone")}, cli::SomeRefused,
         "/gone: The server answered 404 Not Found. Nothing of it was imported.\n0 added, 0 skipped, 0 refused; 1 link could not be fetched."},
        // A link's name and password go to its server only, never into what is printed.
        {{QStringLiteral("import"), QString(server.url("/gone")).replace(QLatin1String("//"), QLatin1String("//alice:S3cretPw@")),
          QStringLiteral("ftp://alice:S3cretPw@127.0.0.1/x")},
         cli::SomeRefused, "ftp://127.0.0.1/x: Only http and https", "S3cretPw"},
    };
    for (const auto &step : steps) {
        QStringList arguments = {QStringLiteral("saporium")};
        arguments += step.arguments;
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        QString said;
        QTextStream stream(&said);
        EXPECT_EQ(cli::run(arguments, db, stream, stream), step.exitCode);
        stream.flush();
        EXPECT_TRUE(said.contains(QString::fromUtf8(step.said))) << said.toStdString();
        if (step.notSaid) {
            EXPECT_FALSE(said.contains(QString::fromUtf8(step.notSaid))) << said.toStdString();
        }
    }
    recipes::Collection collection(db, recipes::kBuiltInPassword);
    EXPECT_EQ(collection.categories(), (QStringList{QStringLiteral("Mine"), QStringLiteral("Soups")}))
        << "the restore took back the category added after the backup";
    QFile exported(out);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    EXPECT_TRUE(exported.readAll().contains("\"recipeCategory\": \"Mine\""));
}

// One run of scale or shopping-list on a recipe file, and what it must answer.
struct CookingStep {
    QStringList arguments;
    int exitCode;
    const char *out;  // all of stdout
    const char *err;  // in stderr
};

template <std::size_t N>
void runCookingSteps(const QString &database, const CookingStep (&steps)[N])
{
    for (const CookingStep &step : steps) {
        SCOPED_TRACE(step.arguments.join(u' ').toStdString());
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        EXPECT_EQ(cli::run(QStringList{QStringLiteral("saporium")} + step.arguments, database, outStream, errStream),
                  step.exitCode);
        outStream.flush();
        errStream.flush();
        if (!step.arguments.contains(QStringLiteral("--help")))
            EXPECT_EQ(out.toStdString(), step.out);
        else
            EXPECT_TRUE(out.startsWith(QString::fromUtf8(step.out))) << out.toStdString();
        EXPECT_TRUE(err.contains(QString::fromUtf8(step.err))) << err.toStdString();
    }
}

// scale and shopping-list print exactly the scaled lines, refuse what they cannot read, and leave
// the file as it was.
TEST(CommandLine, ScalesAndListsRecipesWithoutChangingThem)
{
    testsupport::TempDb db;
    db.create();
    db.addCategory(QStringLiteral("Soups"),
                   {testsupport::row(QStringLiteral("Leek Soup"), QStringLiteral("Ann"),
                                     QStringLiteral("Yield: 4\r\n2 leeks\r\n1 1/2 cups stock\r\nsalt to taste"),
                                     QStringLiteral("boil"))});
    // An amount a thousandfold of which is past any number.
    const QString huge = QStringLiteral("1") + QString(306, u'0') + QStringLiteral(" cups flour");
    db.addCategory(QStringLiteral("Rubs"),
                   {testsupport::row(QStringLiteral("Salt/pepper rub"), QString(),
                                     QStringLiteral("1 tsp salt\r\n1/2 cup stock"), QStringLiteral("mix")),
                    testsupport::row(QStringLiteral("Flour sack"), QString(), huge, QStringLiteral("weigh"))});
    const auto contents = [&] {
        recipes::Collection collection(db.filePath(), recipes::kBuiltInPassword);
        QStringList rows;
        for (const QString &category : collection.categories())
            collection.readAll(category, [&](std::int64_t, const recipes::Recipe &r) {
                rows << category + u'|' + r.name + u'|' + r.author + u'|' + r.ingredients + u'|' + r.instructions;
            });
        return rows;
    };
    const QStringList before = contents();
    ASSERT_EQ(before.size(), 3);
    const QString s = QStringLiteral("scale"), list = QStringLiteral("shopping-list");
    const QString soups = QStringLiteral("--category=Soups"), leekSoup = QStringLiteral("--recipe=Leek Soup");
    const CookingStep steps[] = {
        {{s, QStringLiteral("--category=soups"), QStringLiteral("--recipe=leek soup"), QStringLiteral("--factor=2")},
         cli::Done, "Yield: 8\n4 leeks\n3 cups stock\nsalt to taste\n", ""},
        {{s, QStringLiteral("--category=Soups"), QStringLiteral("--recipe=Leek Soup"), QStringLiteral("--servings=2")},
         cli::Done, "Yield: 2\n1 leeks\n3/4 cups stock\nsalt to taste\n", ""},
        {{s, QStringLiteral("--category=Soups"), QStringLiteral("--recipe=Leek Soup"), QStringLiteral("--factor=1,5")},
         cli::Done, "Yield: 6\n3 leeks\n2 1/4 cups stock\nsalt to taste\n", ""},
        {{s, QStringLiteral("--category=Rubs"), QStringLiteral("--recipe=Salt/pepper rub"), QStringLiteral("--servings=2")},
         cli::Failed, "", "its ingredients say how many it serves"},
        {{s, QStringLiteral("--category=Soups"), QStringLiteral("--recipe=Leek Soup")}, cli::Failed, "",
         "give either --factor or --servings"},
        {{s, QStringLiteral("--category=Soups"), QStringLiteral("--recipe=Leek Soup"), QStringLiteral("--factor=2"),
          QStringLiteral("--servings=2")},
         cli::Failed, "", "give either --factor or --servings"},
        {{s, QStringLiteral("--category=Soups"), QStringLiteral("--recipe=Leek Soup"), QStringLiteral("--factor=-2")},
         cli::Failed, "", "--factor \"-2\" is refused: the factor must be a number above 0 and at most 1000"},
        {{s, QStringLiteral("--category=Soups"), QStringLiteral("--recipe=Leek Soup"), QStringLiteral("--factor=2x")},
         cli::Failed, "", "--factor \"2x\" is refused"},
        // Numbers out of the limits, a negative one given as the option's next argument too.
        {{s, soups, leekSoup, QStringLiteral("--factor"), QStringLiteral("-1")}, cli::Failed, "",
         "scale: --factor \"-1\" is refused: the factor must be a number above 0 and at most 1000"},
        {{s, soups, leekSoup, QStringLiteral("--servings"), QStringLiteral("-3")}, cli::Failed, "",
         "scale: --servings \"-3\" is refused: the servings must be a number above 0 and at most 1000"},
        {{s, soups, leekSoup, QStringLiteral("--factor=99999999999999999999")}, cli::Failed, "",
         "the factor must be a number above 0 and at most 1000"},
        {{s, soups, leekSoup, QStringLiteral("--servings=1001")}, cli::Failed, "",
         "the servings must be a number above 0 and at most 1000"},
        {{s, QStringLiteral("--category=Rubs"), QStringLiteral("--recipe=Flour sack"), QStringLiteral("--factor=1000")},
         cli::Failed, "", "an amount would grow too large to write"},
        {{s, QStringLiteral("--category=Soups"), QStringLiteral("--recipe=Pea"), QStringLiteral("--factor=2")},
         cli::Failed, "", "no recipe named Pea in the category Soups"},
        {{s, QStringLiteral("--recipe=Pea"), QStringLiteral("--factor=2")}, cli::Failed, "", "--category is needed"},
        {{list, QStringLiteral("Soups/Leek Soup"), QStringLiteral("rubs/Salt/pepper rub*2")}, cli::Done,
         "2 leeks\n2 tsp salt\nsalt to taste\n2 1/2 cups stock\n", ""},
        {{list, QStringLiteral("--factor=2"), QStringLiteral("Soups/Leek Soup"), QStringLiteral("Nope/Leek Soup"),
          QStringLiteral("Soups/Pea")},
         cli::SomeRefused, "4 leeks\nsalt to taste\n3 cups stock\n", "Soups/Pea: there is no such recipe"},
        {{list, QStringLiteral("Leek Soup")}, cli::SomeRefused, "", "write \"Category/Recipe\""},
        {{list}, cli::Failed, "", "name at least one recipe"},
        {{list, QStringLiteral("--factor=0"), QStringLiteral("Soups/Leek Soup")}, cli::Failed, "", "above 0"},
        // A "*N" meant as a number but out of the limits is told as such, not taken for a name.
        {{list, QStringLiteral("Soups/Leek Soup*0"), QStringLiteral("Soups/Leek Soup")}, cli::SomeRefused,
         "2 leeks\nsalt to taste\n1 1/2 cups stock\n",
         "Soups/Leek Soup*0: the factor must be a number above 0 and at most 1000; it is not on the list.\n"},
        {{list, QStringLiteral("Soups/Leek Soup*nan")}, cli::SomeRefused, "",
         "Soups/Leek Soup*nan: the factor must be a number above 0 and at most 1000"},
        {{list, QStringLiteral("Soups/Leek Soup* 1e308")}, cli::SomeRefused, "",
         "Soups/Leek Soup* 1e308: the factor must be a number above 0 and at most 1000"},
        {{list, QStringLiteral("Soups/Leek Soup*-1")}, cli::SomeRefused, "",
         "Soups/Leek Soup*-1: the factor must be a number above 0 and at most 1000"},
        {{list, QStringLiteral("Soups/Leek Soup*2 crusts")}, cli::SomeRefused, "",
         "Soups/Leek Soup*2 crusts: there is no such recipe in that category"},
        {{list, QStringLiteral("--factor"), QStringLiteral("-1"), QStringLiteral("Soups/Leek Soup")}, cli::Failed, "",
         "shopping-list: --factor \"-1\" is refused: the factor must be a number above 0 and at most 1000"},
        {{list, QStringLiteral("--factor=1001"), QStringLiteral("Soups/Leek Soup")}, cli::Failed, "",
         "the factor must be a number above 0 and at most 1000"},
        // An amount grown past any number is refused as scale refuses it, never listed as "inf".
        {{list, QStringLiteral("Soups/Leek Soup"), QStringLiteral("Rubs/Flour sack*1000")}, cli::Failed, "",
         "\"Flour sack\" cannot go on the shopping list scaled by 1000: an amount would grow too large to write."},
        {{list, QStringLiteral("--help")}, cli::Done, "Usage: saporium shopping-list", ""},
    };
    runCookingSteps(db.filePath(), steps);
    EXPECT_EQ(contents(), before);
}

// A category's name may hold a "/": "Soups/Cold/Gazpacho" is tried at every "/", taken when one
// way reaches a recipe, refused when two do, and --category names the category outright.
TEST(CommandLine, ListsRecipesOfACategoryWithASlashInItsName)
{
    testsupport::TempDb db;
    db.create();
    db.addCategory(QStringLiteral("Soups"),
                   {testsupport::row(QStringLiteral("Leek Soup"), {}, QStringLiteral("2 leeks")),
                    testsupport::row(QStringLiteral("Cold/Gazpacho"), {}, QStringLiteral("4 tomatoes"))});
    db.addCategory(QStringLiteral("Soups/Cold"),
                   {testsupport::row(QStringLiteral("Gazpacho"), {}, QStringLiteral("2 cucumbers")),
                    testsupport::row(QStringLiteral("Vichyssoise"), {}, QStringLiteral("3 leeks"))});
    const QString list = QStringLiteral("shopping-list");
    const CookingStep steps[] = {
        {{list, QStringLiteral("Soups/Cold/Vichyssoise"), QStringLiteral("soups/cold/Vichyssoise*2")}, cli::Done,
         "9 leeks\n", ""},
        {{list, QStringLiteral("Soups/Cold/Gazpacho*2"), QStringLiteral("Soups/Leek Soup")}, cli::SomeRefused,
         "2 leeks\n",
         "Soups/Cold/Gazpacho*2: it names \"Cold/Gazpacho\" of the category \"Soups\" and \"Gazpacho\" of the "
         "category \"Soups/Cold\"; say which with --category, as in --category \"Soups/Cold\" \"Gazpacho*2\". It is "
         "not on the list.\n"},
        {{list, QStringLiteral("--category=soups/cold"), QStringLiteral("Gazpacho*2"), QStringLiteral("Vichyssoise")},
         cli::Done, "4 cucumbers\n3 leeks\n", ""},
        {{list, QStringLiteral("--category"), QStringLiteral("Soups"), QStringLiteral("Cold/Gazpacho"),
          QStringLiteral("Vichyssoise")},
         cli::SomeRefused, "4 tomatoes\n", "Vichyssoise: there is no such recipe in that category"},
        {{list, QStringLiteral("--category=Stews"), QStringLiteral("Gazpacho")}, cli::Failed, "",
         "There is no category named Stews"},
        {{list, QStringLiteral("Soups/Cold/Borscht")}, cli::SomeRefused, "",
         "Soups/Cold/Borscht: there is no such recipe in that category"},
        {{list, QStringLiteral("Stews/Borscht")}, cli::SomeRefused, "", "no category of the file starts it"},
    };
    runCookingSteps(db.filePath(), steps);
}

// --format takes every format of the list that writes, and its help and its refusal name them all.
TEST(CommandLine, ExportsInEveryFormatOfTheList)
{
    ASSERT_TRUE(kPdfAdded);
    testsupport::TempDb db;
    db.create();
    db.addCategory(QStringLiteral("Soups"), {testsupport::row(QStringLiteral("Leek"), QStringLiteral("Ann"),
                                                              QStringLiteral("leeks"), QStringLiteral("boil"))});
    const auto run = [&](const QStringList &arguments, QString *said) {
        QTextStream stream(said);
        const int code = cli::run(QStringList{QStringLiteral("saporium")} + arguments, db.filePath(), stream, stream);
        stream.flush();
        return code;
    };
    QStringList names;
    for (const exchange::RecipeFormat *format : exchange::formats::all()) {
        if (!format->writes())
            continue;
        names.append(format->name());
        SCOPED_TRACE(format->name().toStdString());
        const QString out = db.folder() + QStringLiteral("/out-") + format->name();
        QString said;
        EXPECT_EQ(run({QStringLiteral("export"), QStringLiteral("--format"), format->name(), QStringLiteral("--output"), out},
                      &said),
                  cli::Done)
            << said.toStdString();
        EXPECT_TRUE(said.contains(QLatin1String("Exported 1 recipe to"))) << said.toStdString();
        const QFileInfo written(format->writesFolder() ? out + QStringLiteral("/Leek/recipe.json") : out);
        EXPECT_TRUE(written.isFile() && written.size() > 0);
    }
    for (const char *name : {"jsonld", "mealmaster", "html", "pdf", "folder"})
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;

    QString said;
    EXPECT_EQ(run({QStringLiteral("export"), QStringLiteral("--format"), QStringLiteral("docx"), QStringLiteral("--output"),
                   db.folder() + QStringLiteral("/x")},
                  &said),
              cli::Failed);
    const QString last = names.takeLast();
    const QString listed = names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
    EXPECT_TRUE(said.contains(QStringLiteral("unknown format docx; use %1.").arg(listed))) << said.toStdString();
    EXPECT_TRUE(cli::usage().contains(QStringLiteral("--format %1|%2 ").arg(names.join(u'|'), last)));
    EXPECT_TRUE(cli::usage().contains(QStringLiteral("--format FORMAT     %1\n").arg(listed)));
}

// One run of the program: its arguments and standard input, and what it must answer.
struct ProgramStep {
    const char *what;
    QStringList arguments;
    QByteArray input;
    int exitCode;
    const char *said;
};

// The program as a user or a script runs it: no display, no platform chosen, no terminal.
class Program {
public:
    // Runs each step in turn; no step may show the password used in these tests.
    template <std::size_t N>
    void runSteps(const ProgramStep (&steps)[N])
    {
        for (const ProgramStep &step : steps) {
            SCOPED_TRACE(step.what);
            EXPECT_EQ(run(step.arguments, step.input), step.exitCode) << said.toStdString();
            EXPECT_TRUE(said.contains(QLatin1String(step.said))) << said.toStdString();
            EXPECT_FALSE(said.contains(QLatin1String("basil"))) << "a password is never shown";
        }
    }

    // Runs saporium with the arguments and input; its exit code (-1 for a crash), and what it said in said.
    int run(const QStringList &arguments, const QByteArray &input = {})
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QLatin1String(name));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(SAPORIUM_PROGRAM), arguments);
        program.write(input);
        program.closeWriteChannel();
        EXPECT_TRUE(program.waitForFinished(120000));
        said = QString::fromLocal8Bit(program.readAllStandardOutput() + program.readAllStandardError());
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }
    QString said;
};

TEST(CommandLine, TheProgramMakesAPdfWithoutADisplayAndKeepsAPasswordOfOnesOwn)
{
    testsupport::TempDb db;
    db.create();
    db.addCategory(QStringLiteral("Soups"), {testsupport::row(QStringLiteral("Leek "), QStringLiteral("Ann "),
                                                              QStringLiteral("leeks "), QStringLiteral("boil "))});
    const QString pdf = db.folder() + QStringLiteral("/book.pdf");
    const QStringList exportPdf = {QStringLiteral("export"), QStringLiteral("--database"), db.filePath(),
                                   QStringLiteral("--format"), QStringLiteral("pdf"), QStringLiteral("--output"), pdf};
    Program program;
    EXPECT_EQ(program.run(exportPdf), cli::Done) << program.said.toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");

    const ProgramStep steps[] = {
        {"the new passwords differ", {QStringLiteral("password"), QStringLiteral("--database"), db.filePath()},
         QByteArray("qmtrwz47195306\nbasil\nbasel\n"), cli::Failed, "differ"},
        {"a wrong present password", {QStringLiteral("password"), QStringLiteral("--database"), db.filePath()},
         QByteArray("oregano\nbasil\nbasil\n"), cli::Failed, "password is wrong"},
        {"a password of one's own", {QStringLiteral("password"), QStringLiteral("--database"), db.filePath()},
         QByteArray("qmtrwz47195306\nbasil\nbasil\n"), cli::Done, "is changed"},
        {"no terminal to ask at", exportPdf, {}, cli::Failed, "give it with --password-stdin"},
        {"a wrong password on standard input", QStringList{exportPdf} << QStringLiteral("--password-stdin"),
         QByteArray("thyme\n"), cli::Failed, "password is wrong"},
        {"the password on standard input", QStringList{exportPdf} << QStringLiteral("--password-stdin"),
         QByteArray("basil\n"), cli::Done, "Exported 1 recipe"},
    };
    program.runSteps(steps);
}

TEST(CommandLine, RefusesWhatItDoesNotKnowWithOrWithoutADisplay)
{
    testsupport::TempDb db;
    db.create();
    const QString recipe = db.folder() + QStringLiteral("/r.json");
    QFile file(recipe);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"@type": "Recipe", "name": "Pea Soup"})");
    file.close();
    const struct {
        QStringList arguments;
        int exitCode;
        const char *said;
    } cases[] = {
        {{QStringLiteral("frobnicate"), QStringLiteral("x")}, cli::Failed, "Unknown command frobnicate.\nTry: saporium --help"},
        {{QStringLiteral("frobnicate")}, cli::Failed, "frobnicate.mdb: there is no such file."},
        {{QStringLiteral("--bogus")}, cli::Failed, "Unknown option --bogus.\nTry: saporium --help"},
        {{QStringLiteral("import"), QStringLiteral("--category"), QStringLiteral("--database"), db.filePath(), recipe},
         cli::Failed, "import: --category needs a value.\nTry: saporium --help"},
        {{QStringLiteral("import"), QStringLiteral("--database"), db.filePath(), QStringLiteral("--database"),
          db.filePath(), recipe},
         cli::Failed, "--database is given more than once.\nTry: saporium --help"},
        {{QStringLiteral("import"), QStringLiteral("--password-stdin=x"), recipe}, cli::Failed, "takes no value.\nTry: saporium --help"},
        {{QStringLiteral("export"), QStringLiteral("--help")}, cli::Done, "Usage: saporium export"},
        {{QStringLiteral("search"), QStringLiteral("-h")}, cli::Done, "Exits 1 when nothing matches."},
        {{QStringLiteral("--help"), QStringLiteral("import")}, cli::Failed, "--help takes nothing after it.\nTry: saporium --help"},
        {{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--version")}, cli::Done, "saporium 1."},
        {{QStringLiteral("import"), QStringLiteral("--database"), db.folder(), recipe}, cli::Failed,
         "is a folder, not a recipe file.\n"},
        {{QStringLiteral("export"), QStringLiteral("--database"), db.filePath(), QStringLiteral("--category"),
          QStringLiteral("Pies"), QStringLiteral("--format"), QStringLiteral("jsonld"), QStringLiteral("--output"),
          db.folder() + QStringLiteral("/out.json")},
         cli::Failed, "There is no category named Pies in the recipe file "},
    };
    Program program;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        EXPECT_EQ(program.run(c.arguments), c.exitCode) << program.said.toStdString();
        EXPECT_TRUE(program.said.contains(QLatin1String(c.said))) << program.said.toStdString();
        // A mistake in the call points to the help; a file's failure says only why.
        EXPECT_EQ(program.said.contains(QLatin1String("Try: saporium --help")), QLatin1String(c.said).contains(u"Try:"))
            << program.said.toStdString();
    }
    EXPECT_TRUE(recipes::Collection(db.filePath(), recipes::kBuiltInPassword).categories().isEmpty())
        << "nothing was imported by a refused command";
}

TEST(CommandLine, RestoresABackupMadeUnderAnOlderPassword)
{
    testsupport::TempDb db;
    db.create();
    db.addCategory(QStringLiteral("Soups"), {testsupport::row(QStringLiteral("Leek "))});
    const QStringList onFile = {QStringLiteral("--database"), db.filePath(), QStringLiteral("--password-stdin")};
    Program program;
    ASSERT_EQ(program.run({QStringLiteral("password"), QStringLiteral("--database"), db.filePath()},
                          QByteArray("qmtrwz47195306\nbasil\nbasil\n")),
              cli::Done)
        << program.said.toStdString();
    const QStringList backups = recipes::Backups::list(db.filePath());
    ASSERT_EQ(backups.size(), 1);
    const ProgramStep steps[] = {
        {"the backup's password not given", QStringList{QStringLiteral("restore")} + onFile + QStringList{backups[0]},
         QByteArray("basil\n"), cli::Failed, "second line of standard input"},
        {"a wrong one", QStringList{QStringLiteral("restore")} + onFile + QStringList{backups[0]},
         QByteArray("basil\noregano\n"), cli::Failed, "neither"},
        {"the backup's own", QStringList{QStringLiteral("restore")} + onFile + QStringList{backups[0]},
         QByteArray("basil\nqmtrwz47195306\n"), cli::Done, "Restored"},
        {"the file keeps its present password",
         QStringList{QStringLiteral("search")} + onFile + QStringList{QStringLiteral("leek")}, QByteArray("basil\n"),
         cli::Done, "Soups\tLeek"},
    };
    program.runSteps(steps);
}

// An import killed while it writes leaves the file as it was, never part of the file's recipes:
// the import is one transaction, rolled back when the file is next opened.
// Two scripts importing into one file at once (cron and a person): each run waits for the other's
// write and makes its own backup beside the other's, and every import lands.
TEST(CommandLine, TwoRunsImportingIntoOneFileAtOnceBothLand)
{
    testsupport::TempDb db;
    db.create();
    constexpr int kEach = 20;
    QStringList loops;
    for (const QString &side : {QStringLiteral("a"), QStringLiteral("b")}) {
        QString loop;
        for (int i = 0; i < kEach; ++i) {
            const QString source = db.folder() + QStringLiteral("/%1%2.mmf").arg(side).arg(i);
            QFile file(source);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            exchange::writeMealMaster(file, recipes::Recipe{QStringLiteral("Loaf %1%2").arg(side).arg(i), {},
                                                            QStringLiteral("1 kg flour"), QStringLiteral("Bake.")},
                                      QStringLiteral("Breads"));
            loop += QStringLiteral("\"$0\" import --database \"$1\" '%1' || echo \"run %1 failed: $?\"\n").arg(source);
        }
        loops.append(loop);
    }
    std::vector<std::unique_ptr<QProcess>> runs;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QLatin1String(name));
    for (const QString &loop : loops) {
        runs.push_back(std::make_unique<QProcess>());
        runs.back()->setProcessEnvironment(environment);
        runs.back()->setProcessChannelMode(QProcess::MergedChannels);
        runs.back()->start(QStringLiteral("sh"),
                           {QStringLiteral("-c"), loop, QStringLiteral(SAPORIUM_PROGRAM), db.filePath()});
    }
    for (const auto &run : runs) {
        ASSERT_TRUE(run->waitForFinished(900000));
        const QString said = QString::fromLocal8Bit(run->readAll());
        EXPECT_FALSE(said.contains(QLatin1String("failed:"))) << said.toStdString();
    }
    const recipes::Collection collection(db.filePath(), recipes::kBuiltInPassword);
    EXPECT_EQ(collection.recipeNames(QStringLiteral("Breads")).size(), 2 * kEach);
    EXPECT_EQ(recipes::Backups::list(db.filePath()).size(), recipes::Backups::kKept);
    EXPECT_EQ(QDir(recipes::Backups::folderFor(db.filePath())).entryList(QDir::Files).size(), recipes::Backups::kKept)
        << "no copy left behind";
}

TEST(CommandLine, AnImportKilledWhileWritingLeavesNothingOfItsFile)
{
    testsupport::TempDb db;
    db.create();
    constexpr int kRecipes = 20000;
    const QString source = db.folder() + QStringLiteral("/many.mmf");
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < kRecipes; ++i)
            exchange::writeMealMaster(file, recipes::Recipe{QStringLiteral("Loaf %1").arg(i), {}, QStringLiteral("1 kg flour"),
                                                            QStringLiteral("Knead, rise, bake.")},
                                      QStringLiteral("Breads"));
    }
    QProcess program;
    program.start(QStringLiteral(SAPORIUM_PROGRAM),
                  {QStringLiteral("import"), QStringLiteral("--database"), db.filePath(), source});
    ASSERT_TRUE(program.waitForStarted(60000));
    // The rollback journal exists only inside the import's transaction: kill as soon as it shows.
    const QString journal = db.filePath() + QStringLiteral("-journal");
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(journal) && program.state() == QProcess::Running && waited.elapsed() < 120000)
        QThread::yieldCurrentThread();
    const bool killedInside = QFileInfo::exists(journal) && program.state() == QProcess::Running;
    program.kill();
    program.waitForFinished(60000);

    const recipes::Collection collection(db.filePath(), recipes::kBuiltInPassword);
    const int imported = collection.categories().contains(QStringLiteral("Breads"))
        ? static_cast<int>(collection.recipeNames(QStringLiteral("Breads")).size())
        : 0;
    if (killedInside) {
        EXPECT_EQ(imported, 0) << "a killed import left part of its file";
    } else {
        EXPECT_TRUE(imported == 0 || imported == kRecipes) << imported;
    }
    EXPECT_EQ(db.rawExec(QStringLiteral("PRAGMA integrity_check")), 0);
}

}  // namespace
