/*
 * Keeps a line of text with its font and size, and hands it to the backend as a quad when drawn.
 * After creation, text changes go through setString, which raises revision_ and marks a visible
 * change only if the text differs. setFormat and setIntegerText build their text on the stack,
 * then call it. Unless TRADAVORO_PLAIN_NODE_HEAP is defined, destroyed labels leave text buffers
 * in a shared list for createWithTTF to reuse.
 */
#include "engine/Label.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/Director.h"
#include "engine/SlotPool.h"

namespace engine {

namespace {
constexpr size_t kReserved = 96;
#ifndef TRADAVORO_PLAIN_NODE_HEAP
// Text buffers of dropped labels, still reserved, for the next labels made. A buffer grown
// past a few times the usual room goes back to the heap, and so does any beyond the bound.
constexpr size_t kKeptBufferMax = 4 * kReserved;
constexpr size_t kKeptBuffers = 1024;

std::vector<std::string>& keptBuffers()
{
    static std::vector<std::string>& kept = *new std::vector<std::string>;  // labels may outlive statics
    return kept;
}
#endif
}  // namespace

void* Label::operator new(std::size_t size) { return SlotPool<Label>::take(size); }

void Label::operator delete(void* p, std::size_t size) { SlotPool<Label>::give(p, size); }

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize)
{
    Label* l = new Label();
#ifndef TRADAVORO_PLAIN_NODE_HEAP
    std::vector<std::string>& kept = keptBuffers();
    if (!kept.empty()) {
        l->text_ = std::move(kept.back());
        kept.pop_back();
    }
#endif
    // A reused buffer already holds at least kReserved characters, so only longer text allocates
    // here.
    l->text_.reserve(std::max(kReserved, text.size()));
    l->text_ = text;
    l->font_ = fontFile;
    l->size_ = fontSize;
    return l;
}

Label::~Label()
{
    // Comes first, while the label and its text are still whole.
    if (Backend* b = Director::getInstance().getBackend()) b->releaseLabel(*this);
#ifndef TRADAVORO_PLAIN_NODE_HEAP
    std::vector<std::string>& kept = keptBuffers();
    if (text_.capacity() >= kReserved && text_.capacity() <= kKeptBufferMax && kept.size() < kKeptBuffers) {
        // Reserved once for the full bound, so later destructors never regrow the list.
        if (kept.capacity() == 0) kept.reserve(kKeptBuffers);
        text_.clear();
        kept.push_back(std::move(text_));
    }
#endif
}

void Label::setString(const char* text)
{
    showsInteger_ = false;
    if (text_ == text) return;
    text_.assign(text);
    ++revision_;
    markVisibleChange();
}

void Label::setString(const std::string& text)
{
    showsInteger_ = false;
    if (text_ == text) return;
    text_.assign(text);
    ++revision_;
    markVisibleChange();
}

void Label::setFormat(const char* fmt, ...)
{
    // Fits 95 characters and the terminator; arguments may point into text_, which changes only
    // afterwards.
    char buf[kReserved];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    setString(buf);
}

void Label::setIntegerText(int value)
{
    // The longest 32-bit value, -2147483648, takes 11 characters; to_chars adds no terminator.
    char buf[16];
    const auto end = std::to_chars(buf, buf + sizeof buf - 1, value).ptr;
    *end = 0;
    setString(buf);
    // Must follow setString, which clears this flag.
    showsInteger_ = true;
    integer_ = value;
}

void Label::draw(float worldX, float worldY, float worldScaleX, float worldScaleY) const
{
    Backend* b = Director::getInstance().getBackend();
    if (!b || text_.empty()) return;
    LabelQuad q;
    q.label = this;
    q.x = worldX;
    q.y = worldY;
    q.anchorX = getAnchorPoint().x;
    q.anchorY = getAnchorPoint().y;
    q.scaleX = worldScaleX;
    q.scaleY = worldScaleY;
    b->drawLabel(q);
}

}  // namespace engine
