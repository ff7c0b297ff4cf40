// URL splitting for the HTTP client and the resolution of Location values.
#pragma once

#include <QString>

namespace quorvex {

struct THttpUrl {
    QString Scheme;  // lower-cased; empty when the text has no "://"
    QString User;
    QString Password;
    QString Host;
    QString Port;  // empty when the authority names none
    QString Path;  // from the first "/" or "?" on, query included; may be empty
};

// Splits "scheme://user:password@host:port/path?query"; a text without "://"
// is an authority followed by an optional path.
THttpUrl ParseUrl(const QString& url);

struct THostPort {
    QString Host;
    QString Port;
};

// "host" or "host:port" (the port after the last ":"); defaultPort when none.
THostPort SplitHostPort(const QString& text, const QString& defaultPort);

// The absolute URL that a Location value names, relative to the document
// that carried it (given as scheme, host, port and path): an absolute
// "http://" or "https://" value as it is, a value beginning with "/" on the
// same host and port, any other value relative to the document's folder.
QString ResolveLocation(const QString& value, const THttpUrl& current);

}  // namespace quorvex
