// Reading a run of a memory image's cells (the bytes of a full image, the words of a reduced
// one) for comparing it with what a test expects.
#pragma once

#include <type_traits>
#include <vector>

namespace talvo::test {

// Cells `from` to `from + count - 1` of an image, 0 where outside it.
template <typename Image>
auto cellsAt(const Image& image, int from, int count) {
    std::vector<std::remove_cvref_t<decltype(image.at(0))>> cells;
    for (int i = 0; i < count; ++i)
        cells.push_back(image.at(from + i));
    return cells;
}

}  // namespace talvo::test
