// A line of text in a TrueType font. The text buffer is reserved at creation (96 characters,
// or the initial text if longer) so that relabelling during play does not allocate; a
// formatted text is cut to that room rather than allocating.
#pragma once

#include <cstddef>
#include <string>

#include "engine/Node.h"

namespace engine {

class Label : public Node {
public:
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize);
    ~Label() override;

    void setString(const char* text);
    void setString(const std::string& text);
    // printf-style relabel into the reserved buffer.
    void setFormat(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    // The decimal text of value; free when the label already shows that value.
    void setInteger(int value)
    {
        if (showsInteger_ && value == integer_) return;
        setIntegerText(value);
    }
    const std::string& getString() const { return text_; }
    void setTextColor(Color3B c) { setColor(c); }
    const std::string& getFontFile() const { return font_; }
    float getFontSize() const { return size_; }

    // Changes whenever text or colour change; backends re-render their text texture on change.
    unsigned getRevision() const { return revision_; }
    // Backend-owned cache of the rendered text.
    mutable void* backendCache = nullptr;
    mutable unsigned backendRevision = 0;

    void draw(float worldX, float worldY, float worldScaleX, float worldScaleY) const override;

    // Screens make and drop labels by the hundred: their memory, and their text buffers, are
    // kept for the next screen rather than taken from the heap each time.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

private:
    Label() = default;
    void onColorChanged() override { ++revision_; }
    void setIntegerText(int value);
    std::string text_;
    std::string font_;
    float size_ = 12;
    unsigned revision_ = 1;
    bool showsInteger_ = false;  // the text is exactly integer_ in decimal
    int integer_ = 0;
};

}  // namespace engine
