#pragma once

#include "core/Error.h"

#include <string>

namespace Platform {

// A markup document that could not be loaded; the message starts with "file:line:column: ".
class MarkupError : public Error
{
public:
    MarkupError(const std::string& file, int line, int column, const std::string& what);
    // An error that belongs to no place in a document (no markup for a type, say).
    explicit MarkupError(const std::string& what);

    const std::string& file() const { return file_; }
    int line() const { return line_; }
    int column() const { return column_; }

private:
    std::string file_;
    int line_ = 0;
    int column_ = 0;
};

} // namespace Platform
