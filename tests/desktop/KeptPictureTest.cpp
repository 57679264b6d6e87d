// Frames in which nothing visible changed are not drawn: the backend keeps its last picture.
// A played match captured every frame with and without that skip must give the same
// pictures, frame by frame, or a change went unnoticed.
#include <cstdint>
#include <vector>

#include "engine/Director.h"
#include "match/GameVantoria.h"
#include "state/GameState.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/harness/Autoplay.h"

namespace {

std::uint64_t hashPixels(const engine::FramePixels& f)
{
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint32_t p : f.argb) {
        h ^= p;
        h *= 1099511628211ull;
    }
    return h;
}

class KeptPicture : public desktoptest::SdlGameFixture {
protected:
    void TearDown() override
    {
        engine::Director::getInstance().setSkipUnchangedFrames(false);
        SdlGameFixture::TearDown();
    }
};

TEST_F(KeptPicture, APlayedMatchLooksTheSameFrameByFrameWithTheSkip)
{
    engine::Director& d = engine::Director::getInstance();
    std::vector<std::uint64_t> frames[2];
    unsigned long kept = 0;
    for (int skip = 0; skip < 2; ++skip) {
        launch();
        GameVantoria* g = deal(10, 3);
        ASSERT_NE(g, nullptr);
        d.setSkipUnchangedFrames(skip == 1);
        const unsigned long skippedBefore = d.getSkippedFrames();
        vantplayer[0].cash = vantplayer[1].cash = 100000;
        Autoplay play(*g);
        for (int f = 0; f < 700; ++f) {
            if (f == 20) g->prologuePic->setVisible(false);
            if (f > 20) play.act();
            if (f % 240 == 100)
                for (const BlockState& b : mapblock)
                    if (b.kind == store) g->setMoneyBigEffect(static_cast<int>(b.posX), static_cast<int>(b.posY), 0);
            frames[skip].push_back(hashPixels(render()));
        }
        kept = d.getSkippedFrames() - skippedBefore;
        d.setSkipUnchangedFrames(false);
        shutdown();
    }
    ASSERT_EQ(frames[0].size(), frames[1].size());
    for (size_t i = 0; i < frames[0].size(); ++i) EXPECT_EQ(frames[0][i], frames[1][i]) << "frame " << i;
    // Only shows anything when frames were in fact kept: the opening panel alone stands still.
    EXPECT_GT(kept, 50u);
    EXPECT_LT(kept, frames[1].size()) << "kept " << kept;
}

}  // namespace
