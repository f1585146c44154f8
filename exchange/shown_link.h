#pragma once
// A link as this program shows, prints and stores it: without the user name and password a link
// may carry ("http://name:password@host/page"). They are for the fetch alone; a recipe's
// "Source:" line goes into every export unencrypted, and a report is read over the shoulder.

#include <QString>
#include <QUrl>

namespace exchange {

QString shownLink(const QUrl &url);

// The same for text as given, a link or a message that quotes one: the user information is cut
// from every "scheme://" or leading "//" in it and the rest is left as it was, even where QUrl
// would refuse the link.
QString shownLink(const QString &text);

}  // namespace exchange
