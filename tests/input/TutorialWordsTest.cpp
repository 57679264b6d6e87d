// The tutorial played by a player who does what the bubble on screen says, word for word:
// it reads the words the asset pack draws, finds the named button on the panel on screen in
// the pack's button table, and never looks at a rule. Following the words must never be
// refused and must end at the menu after the closing bubble.
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "host/headless/players/TouchPlayer.h"
#include "tests/input/TapFixture.h"
#include "tools/panel_rects.h"
#include "tools/tutorial_lessons.h"

namespace {

using engine::TouchPhase;
namespace assets = tradavoro_assets;

// One instruction of a bubble: tap anywhere, tap a named button (until a figure reaches a
// value), hold a named button until the needle points at a face, tap the panel on screen.
struct Instruction {
    enum Kind { anywhere, button, holdUntilFace, panel } kind;
    std::string name;  // the button's words as the bubble writes them (capitals)
    int atLeast = -1;  // tap until the store shows at least this
    int face = -1;     // let go when the needle points at this face
};

// "X ... at least N" and "points at the glowing N": the number after a phrase, or -1.
int numberAfter(const std::string& text, const std::string& phrase)
{
    const size_t at = text.find(phrase);
    if (at == std::string::npos) return -1;
    return std::atoi(text.c_str() + at + phrase.size());
}

// The capitals (and numbers) right after position at: "PUT 10", "HOLD TO SPIN", "OK".
std::string capitalsAt(const std::string& text, size_t at)
{
    std::string name;
    size_t i = at;
    while (i < text.size()) {
        size_t j = i;
        while (j < text.size() && (std::isupper(static_cast<unsigned char>(text[j])) ||
                                   std::isdigit(static_cast<unsigned char>(text[j]))))
            ++j;
        if (j == i || (j < text.size() && std::isalpha(static_cast<unsigned char>(text[j])))) break;
        if (!name.empty()) name += ' ';
        name += text.substr(i, j - i);
        if (j >= text.size() || text[j] != ' ') break;
        i = j + 1;
    }
    return name;
}

// Splits a bubble's words into what to do, in order.
std::vector<Instruction> readBubble(std::string text)
{
    for (char& c : text)
        if (c == '\n') c = ' ';
    std::vector<Instruction> out;
    size_t at = 0;
    while (true) {
        const size_t tap = text.find("ap ", at), hold = text.find("old ", at);
        const size_t next = std::min(tap, hold);
        if (next == std::string::npos) break;
        const bool isHold = next == hold;
        const size_t wordStart = next + (isHold ? 4 : 3);
        at = wordStart;
        if (next == 0 || (text[next - 1] != 'T' && text[next - 1] != 't' && text[next - 1] != 'H' &&
                          text[next - 1] != 'h'))
            continue;
        const std::string rest = text.substr(wordStart);
        if (rest.rfind("anywhere", 0) == 0) {
            out.push_back({Instruction::anywhere, "", -1, -1});
        } else if (rest.rfind("the panel", 0) == 0 || rest.rfind("again", 0) == 0) {
            out.push_back({Instruction::panel, "", -1, -1});
        } else {
            const std::string name = capitalsAt(text, wordStart);
            if (name.empty()) continue;
            Instruction in{isHold ? Instruction::holdUntilFace : Instruction::button, name, -1, -1};
            const std::string tail = text.substr(wordStart, text.find(", then", wordStart) - wordStart);
            in.atLeast = numberAfter(tail, "at least ");
            if (isHold) in.face = numberAfter(text, "points at the glowing ");
            out.push_back(in);
        }
    }
    return out;
}

std::string upper(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

class TutorialWords : public TapTest {
protected:
    void SetUp() override
    {
        fixedSeed = 1234;
        h.boot();
        MenuScene::startMatch(1, true);
        h.step();
        g = h.layer<GameVantoria>();
        ASSERT_NE(g, nullptr);
    }

    // The bubble on screen (0..16, 19 the roll pointer), or -1.
    int bubbleOnScreen() const
    {
        for (int k : {19, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})
            if (g->tutorPic[k]->isVisible()) return k;
        return -1;
    }

    const char* wordsOf(int bubble) const
    {
        return bubble == 19 ? assets::kTutorRollPointer : assets::kTutorSteps[bubble].text;
    }

    // The button named by the bubble on the panel the player sees, as the pack draws it.
    const assets::ButtonRect* buttonOnScreen(const std::string& name) const
    {
        const std::pair<const engine::Sprite*, const char*> panels[] = {
            {g->mapControl, "grp/dice_map_control.png"}, {g->diceBase, "grp/dice_base.png"},
            {g->turnPanel, "grp/mapui1_chancedice.png"},  {g->cardPanel, "grp/mapui2_usecard.png"},
            {g->ownStorePanel, "grp/mapui4_myland.png"},  {g->emptyLotPanel, "grp/mapui6_event.png"},
        };
        for (const auto& [node, picture] : panels) {
            if (!node->isVisible()) continue;
            const assets::ButtonRect* prefix = nullptr;
            for (const assets::ButtonRect& b : assets::kButtonRects) {
                if (std::string(b.picture) != picture) continue;
                const std::string caption = upper(b.caption);
                if (caption == name) return &b;
                if (!prefix && caption.rfind(name, 0) == 0) prefix = &b;
            }
            if (prefix) return prefix;
        }
        return nullptr;
    }

    // The face the needle on screen points at, read off the dial, or -1.
    int needleFace() const
    {
        for (int p = 0; p < 20; ++p)
            if (g->needlePic[p]->isVisible()) return assets::kDialFaces[p / 2];
        return -1;
    }

    // Every touch is kept as a line of a tap script: TRADAVORO_TUTORIAL_TAPS=FILE writes
    // them, the input of the tutorial's screenshots (the desktop host replays them).
    void touch(TouchPhase phase, float x, float y)
    {
        static const char* kPhase[] = {"began", "moved", "ended", "cancelled"};
        script += std::to_string(engine::Director::getInstance().getTotalFrames()) + " " +
                  kPhase[static_cast<int>(phase)] + " " + std::to_string(static_cast<int>(x)) + " " +
                  std::to_string(static_cast<int>(y)) + "\n";
        h.touch(phase, x, y);
    }
    void tap(float x, float y)
    {
        touch(TouchPhase::Began, x, y);
        h.step();
        touch(TouchPhase::Ended, x, y);
        h.step();
    }
    // The script of the series is this play as the game plays it now; TRADAVORO_TUTORIAL_TAPS
    // writes it anew.
    void TearDown() override
    {
        const std::string text = "# The tutorial played by what its bubbles say (seed 1234), written by\n"
                                 "# TutorialWords.APlayerDoingWhatTheBubblesSayReachesTheMenu.\n" +
                                 script;
        if (const char* file = std::getenv("TRADAVORO_TUTORIAL_TAPS")) {
            std::ofstream(file) << text;
        } else if (!script.empty()) {
            std::ifstream in(TRADAVORO_SOURCE_DIR "/scripts/shots/tutorial.taps", std::ios::binary);
            const std::string committed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_TRUE(committed == text) << "scripts/shots/tutorial.taps is stale: write it with "
                                              "TRADAVORO_TUTORIAL_TAPS=scripts/shots/tutorial.taps";
        }
        TapTest::TearDown();
    }

    // A tap at the middle of a rectangle.
    void tapButton(const assets::ButtonRect& b) { tap((b.x0 + b.x1) / 2.0f, (b.y0 + b.y1) / 2.0f); }

    std::string script;
};

TEST_F(TutorialWords, APlayerDoingWhatTheBubblesSayReachesTheMenu)
{
    std::set<int> seen;
    std::vector<Instruction> todo;
    int reading = -2;  // the bubble whose words are being followed
    int wait = 0;
    bool refused = false;
    std::string stuck;

    // The start picture says tap to start.
    tap(480, 320);
    for (int frame = 0; frame < 30000 && !menuRunning(); ++frame) {
        if (g->impossibleNotice->isVisible()) {
            refused = true;
            stuck = g->tutorNote->isVisible() ? g->tutorNote->getString() : "no reason given";
            break;
        }
        const int bubble = bubbleOnScreen();
        if (bubble >= 0 && bubble != reading) {
            reading = bubble;
            seen.insert(bubble);
            todo = readBubble(wordsOf(bubble));
            ASSERT_FALSE(todo.empty()) << "bubble " << bubble + 1 << " asks for nothing: " << wordsOf(bubble);
            wait = TouchPlayer::kThinkFrames;
        }
        if (wait > 0 || todo.empty() || g->turnStartDelay > 0) {
            --wait;
            h.step();
            continue;
        }
        const Instruction in = todo.front();
        wait = TouchPlayer::kThinkFrames;
        switch (in.kind) {
        case Instruction::anywhere:
            tap(880, 600);
            todo.erase(todo.begin());
            break;
        case Instruction::panel:
            if (g->willpowerPanel->isVisible()) {
                tap(g->willpowerPanel->getPositionX(), g->willpowerPanel->getPositionY());
                todo.erase(todo.begin());
            }
            break;
        case Instruction::button: {
            const assets::ButtonRect* b = buttonOnScreen(in.name);
            if (!b) break;  // its panel is not up yet
            if (in.atLeast >= 0 && g->fundStoreLabel->isVisible() &&
                std::atoi(g->fundStoreLabel->getString().c_str()) >= in.atLeast) {
                todo.erase(todo.begin());
                break;
            }
            tapButton(*b);
            if (in.atLeast < 0) todo.erase(todo.begin());
            break;
        }
        case Instruction::holdUntilFace: {
            const assets::ButtonRect* b = buttonOnScreen(in.name);
            if (!b) break;
            const float x = (b->x0 + b->x1) / 2.0f, y = (b->y0 + b->y1) / 2.0f;
            touch(TouchPhase::Began, x, y);
            h.step();
            // Held, the button shows its pressed frame; without it the roulette is not ready yet.
            for (int held = 0; held < 600 && g->diceBase1->isVisible() && needleFace() != in.face; ++held) h.step();
            // The words stand until the bubble goes: pressed too soon, the button did not take it.
            touch(TouchPhase::Ended, x, y);
            break;
        }
        }
        h.step();
    }
    ASSERT_FALSE(refused) << "following bubble " << reading + 1 << " was refused: " << stuck;
    EXPECT_TRUE(menuRunning()) << "stuck at bubble " << reading + 1 << " (tutorial step " << tutorTurn << ")";
    for (int k = 0; k < 17; ++k) EXPECT_TRUE(seen.count(k)) << "bubble " << k + 1 << " never showed";
    EXPECT_TRUE(seen.count(19)) << "the roll pointer never showed";
}

TEST(TutorialWordsReading, EveryBubbleNamesAButtonOfItsPanelOrATapAnywhere)
{
    // Bubble k's instructions as the player reads them; the names must be the pack's captions.
    const std::set<std::string> captions = [] {
        std::set<std::string> c;
        for (const assets::ButtonRect& b : assets::kButtonRects) c.insert(upper(b.caption));
        return c;
    }();
    for (int k = 0; k < 17; ++k) {
        SCOPED_TRACE(assets::kTutorSteps[k].text);
        const std::vector<Instruction> todo = readBubble(assets::kTutorSteps[k].text);
        ASSERT_FALSE(todo.empty());
        for (const Instruction& in : todo) {
            if (in.kind != Instruction::button && in.kind != Instruction::holdUntilFace) continue;
            bool found = false;
            for (const std::string& c : captions) found = found || c.rfind(in.name, 0) == 0;
            EXPECT_TRUE(found) << in.name;
            if (in.kind == Instruction::holdUntilFace) {
                EXPECT_EQ(in.face, assets::kLessonFace);
            }
        }
    }
}

}  // namespace
