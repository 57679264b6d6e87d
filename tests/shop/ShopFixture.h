// A booted game on the headless backend with the shop's globals and inbox put back to a
// launch's state around each test, and the profile file read back from disk.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "state/GameState.h"
#include "state/ShopState.h"
#include "tests/harness/GameHarness.h"

inline void resetShopGlobals()
{
    clearShopInbox();
    iap_state = 0;
    buyDone = false;
    rewardAdDone = false;
    unityAdReady = false;
    for (auto& f : iap_not_consumed) f = false;
    for (auto& p : iap_price_str) p[0] = '\0';
    profileReady = false;
}

class ShopFixture : public ::testing::Test {
protected:
    void SetUp() override { resetShopGlobals(); }
    void TearDown() override { resetShopGlobals(); }

    // The stored jewels, -1 when there is no complete profile file.
    int savedJewels() const { return savedInt(34); }
    int savedHasPurchased() const { return savedInt(46); }
    int savedInt(size_t offset) const
    {
        std::ifstream in(h.path("tradavorospec.cfg"), std::ios::binary);
        std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (b.size() != 282) return -1;
        return static_cast<int>(b[offset] | b[offset + 1] << 8 | b[offset + 2] << 16 |
                                static_cast<unsigned>(b[offset + 3]) << 24);
    }
    // A profile on disk as a previous run left it: defaults with these jewels.
    void writeProfile(int jewels)
    {
        std::vector<unsigned char> b(282, 0);
        b[0] = b[1] = 1;
        auto put = [&](size_t off, int v) {
            for (int k = 0; k < 4; ++k) b[off + k] = static_cast<unsigned char>(static_cast<unsigned>(v) >> (8 * k));
        };
        put(30, 30);
        put(34, jewels);
        for (size_t off : {54, 58, 62, 70, 78, 82, 86}) put(off, 1);
        std::ofstream(h.path("tradavorospec.cfg"), std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
    }
    // Message boxes with this title, in order.
    std::vector<std::string> boxTexts(const std::string& title)
    {
        std::vector<std::string> out;
        for (const auto& m : h.backend().messageBoxes)
            if (m.title == title) out.push_back(m.text);
        return out;
    }

    GameHarness h;
};
