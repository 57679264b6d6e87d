// An OpenGL ES 2.0 context with no display: EGL on Mesa's surfaceless platform (llvmpipe
// when the machine has no GPU) drawing into a pbuffer. The desktop host renders
// `--offscreen --renderer gl` through it, and tests compare its frames with the software
// renderer's.
#pragma once

#include <string>

namespace desktop {

class EglOffscreen {
public:
    EglOffscreen() = default;
    ~EglOffscreen() { close(); }
    EglOffscreen(const EglOffscreen&) = delete;
    EglOffscreen& operator=(const EglOffscreen&) = delete;

    // Makes a width x height context current; false with error() when it cannot.
    bool open(int width, int height);
    // Destroys the context and its surface; everything made in it is gone.
    void close();
    bool isOpen() const { return context_ != nullptr; }
    const std::string& error() const { return error_; }
    // The renderer behind the context, as GL names it ("llvmpipe ...").
    std::string rendererName() const;

private:
    void* display_ = nullptr;
    void* surface_ = nullptr;
    void* context_ = nullptr;
    std::string error_;
};

}  // namespace desktop
