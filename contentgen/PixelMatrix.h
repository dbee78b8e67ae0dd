#pragma once
#include <string>

#include <glm/vec2.hpp>

namespace ContentGen {

struct PixelMatrixRequest {
    std::string contentRoot = "content";
    int columns = 0;
    int rows = 0;
    glm::vec2 origin{0.f};          // cloth position of the grid's first pixel
    int colorIndex = 0;
    std::string material = "YarnPixel";
    std::string over;               // a holders template whose yarn the grid must not cover
    std::string out;                // the holder template written
};

// Runs the pixel grid generator headless: lays the grid, removes the pixels over the
// existing yarn of `over`, and writes the rest as one pixel holder (its pixels at local
// (x, 0, z) for a holders root turned onto the cloth). Returns the pixels kept.
int RunPixelMatrix(const PixelMatrixRequest& request);

}  // namespace ContentGen
