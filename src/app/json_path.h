// Places in a JSON document as people write them: keys[3].row, stripeReader.headerKey.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace talvo {

// The path of a field of the object at `path` ("" is the document itself).
inline std::string fieldPath(std::string_view path, std::string_view field) {
    return path.empty() ? std::string(field) : std::string(path) + "." + std::string(field);
}

// The path of an element of the array at `path`.
inline std::string elementPath(std::string_view path, std::size_t index) {
    return std::string(path) + "[" + std::to_string(index) + "]";
}

// "path: message", the document itself named as such.
inline std::string pathMessage(std::string_view path, std::string_view message) {
    return (path.empty() ? std::string("document") : std::string(path)) + ": " +
           std::string(message);
}

}  // namespace talvo
