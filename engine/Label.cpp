#include "engine/Label.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/Director.h"

namespace engine {

namespace {
constexpr size_t kReserved = 96;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize)
{
    Label* l = new Label();
    l->text_.reserve(std::max(kReserved, text.size()));
    l->text_ = text;
    l->font_ = fontFile;
    l->size_ = fontSize;
    return l;
}

Label::~Label()
{
    if (Backend* b = Director::getInstance().getBackend()) b->releaseLabel(*this);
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
    char buf[kReserved];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    setString(buf);
}

void Label::setIntegerText(int value)
{
    char buf[16];
    const auto end = std::to_chars(buf, buf + sizeof buf - 1, value).ptr;
    *end = 0;
    setString(buf);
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
