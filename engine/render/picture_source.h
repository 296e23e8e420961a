#pragma once
// A kept frame drawn again off screen and written as a PNG, for a picture the game saves. The backend of a run
// with pixels plugs itself into the World's services; a run without pixels has none.
#include <cstdio>

namespace tw {

struct DrawList;

class PictureSource {
public:
    virtual ~PictureSource() = default;
    // Draws `list` at the screen's size and writes it to `out` as a PNG; false (logged) when it cannot.
    virtual bool writePng(const DrawList& list, std::FILE* out) = 0;
};

}  // namespace tw
