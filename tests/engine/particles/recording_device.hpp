#pragma once
// A render device that keeps every quad it is given, so tests can see what was drawn and in which
// order without reading pixels back.
#include <vector>

#include "engine/render/render_device.hpp"

namespace particles_test {

class RecordingDevice final : public engine::RenderDevice {
public:
    void BeginFrame(int width, int height) override {
        width_ = width;
        height_ = height;
        ++frames;
    }
    void Clear(engine::Color) override {}
    void DrawQuad(const engine::QuadDraw& quad) override { quads.push_back(quad); }
    void EndFrame() override {}
    int width() const override { return width_; }
    int height() const override { return height_; }
    bool canReadBack() const override { return false; }
    bool ReadPixels(std::vector<engine::Color32>&, int&, int&) override { return false; }

    std::vector<engine::QuadDraw> quads;
    int frames = 0;

private:
    int width_ = 0;
    int height_ = 0;
};

}  // namespace particles_test
