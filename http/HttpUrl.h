// URL splitting for the HTTP client and the resolution of Location values.
#pragma once

#include <string>

namespace quorvex {

struct THttpUrl {
    std::string Scheme;  // lower-cased; empty when the text has no "://"
    std::string User;
    std::string Password;
    std::string Host;
    std::string Port;  // empty when the authority names none
    std::string Path;  // from the first "/" or "?" on, query included; may be empty
};

// Splits "scheme://user:password@host:port/path?query"; a text without "://"
// is an authority followed by an optional path.
THttpUrl ParseUrl(const std::string& url);

struct THostPort {
    std::string Host;
    std::string Port;
};

// "host" or "host:port" (the port after the last ":"); defaultPort when none.
THostPort SplitHostPort(const std::string& text, const std::string& defaultPort);

// The absolute URL that a Location value names, relative to the document
// that carried it (given as scheme, host, port and path): an absolute
// "http://" or "https://" value as it is, a value beginning with "/" on the
// same host and port, any other value relative to the document's folder.
std::string ResolveLocation(const std::string& value, const THttpUrl& current);

}  // namespace quorvex
