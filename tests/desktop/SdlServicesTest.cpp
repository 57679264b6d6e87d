// The backend's services besides drawing: missing assets reported once and never fatal,
// sounds found under another audio extension, silence without an audio device, the
// message box offscreen, the writable directory in the user's data directory, and the system
// font through fontconfig.
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>

#include "engine/Audio.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "tests/desktop/DesktopFixture.h"

using engine::Audio;
using engine::Label;
using engine::Sprite;

namespace {

// Two seconds of 16-bit mono PCM silence.
void writeWav(const std::string& file)
{
    // Cuts the path at its last slash, so "x/sound/btn.wav" creates "x/sound" before the file is
    // opened. The content is always WAV, whatever extension the caller gives.
    engine::makeDirectories(file.substr(0, file.rfind('/')));
    // Two bytes per sample: 22050 * 2 = 44100 samples, 88200 bytes of sound data.
    const uint32_t rate = 22050, samples = rate * 2, bytes = samples * 2;
    // WAV numbers are little-endian; writing byte by byte, lowest first, keeps the file the same
    // on any host.
    auto le32 = [](FILE* f, uint32_t v) {
        for (int i = 0; i < 4; ++i) std::fputc((v >> (8 * i)) & 0xff, f);
    };
    auto le16 = [](FILE* f, uint16_t v) {
        std::fputc(v & 0xff, f);
        std::fputc(v >> 8, f);
    };
    FILE* f = std::fopen(file.c_str(), "wb");
    // A fatal assertion in a helper returns from the helper only; the calling test is marked
    // failed but runs on.
    ASSERT_NE(f, nullptr);
    std::fputs("RIFF", f);
    // The RIFF size counts what follows these first eight bytes: 4 for "WAVE", 24 for the format
    // chunk and 8 for the data header make 36, plus the samples, here 88236.
    le32(f, 36 + bytes);
    std::fputs("WAVEfmt ", f);
    // The format chunk is 16 bytes long: PCM, one channel, the sample rate, bytes per second
    // (44100), bytes per sample frame (2) and bits per sample (16).
    le32(f, 16);
    le16(f, 1);
    le16(f, 1);
    le32(f, rate);
    le32(f, rate * 2);
    le16(f, 2);
    le16(f, 16);
    std::fputs("data", f);
    le32(f, bytes);
    for (uint32_t i = 0; i < samples; ++i) le16(f, 0);
    std::fclose(f);
}

size_t countOf(const std::string& text, const std::string& what)
{
    size_t n = 0;
    // Moves on by one character, not by the length of the match, so overlapping matches count too:
    // "aa" occurs twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

using SdlServicesTest = desktoptest::SdlFixture;

TEST_F(SdlServicesTest, AMissingAssetIsReportedOnceAndNeverStopsTheGame)
{
    desktoptest::writePng(assets_.path + "grp/here.png", 20, 20, [](int, int) { return 0xffffffffu; });
    open();
    // Capturing starts after open(), so that the line count below covers only what the missing
    // assets print.
    testing::internal::CaptureStderr();
    Sprite* a = Sprite::create("grp/absent.png");
    scene()->addChild(a);
    Audio::playEffect("sound/absent.mp3");
    Label* l = Label::createWithTTF("text", "fonts/absent.ttf", 20);
    l->setPosition(480, 320);
    scene()->addChild(l);
    render();
    // Asked again after the texture cache let go of it, and played again.
    scene()->removeChild(a);
    engine::Director::getInstance().removeUnusedTextures();
    scene()->addChild(Sprite::create("grp/absent.png"));
    scene()->addChild(Sprite::create("grp/here.png"));
    Audio::playEffect("sound/absent.mp3");
    Audio::playBackgroundMusic("sound/absent_tune.mp3", true);
    Audio::playBackgroundMusic("sound/absent_tune.mp3", true);
    const engine::FramePixels& f = render();
    const std::string err = testing::internal::GetCapturedStderr();

    // The quotes are part of the search, so a longer name that merely contains this one does not
    // count.
    EXPECT_EQ(countOf(err, "\"grp/absent.png\""), 1u) << err;
    EXPECT_EQ(countOf(err, "\"sound/absent.mp3\""), 1u) << err;
    EXPECT_EQ(countOf(err, "\"sound/absent_tune.mp3\""), 1u) << err;
    EXPECT_EQ(countOf(err, "\"fonts/absent.ttf\""), 1u) << err;
    // One line for each of the four names, and no other output at all.
    EXPECT_EQ(countOf(err, "\n"), 4u) << err;
    EXPECT_EQ(backend().missingAssets(),
              (std::set<std::string>{"fonts/absent.ttf", "grp/absent.png", "sound/absent.mp3", "sound/absent_tune.mp3"}));
    // The rest still shows: the present picture, and the text in the fallback font.
    EXPECT_EQ(backend().spritesDrawn(), 1);
    EXPECT_EQ(backend().labelsDrawn(), 1);
    EXPECT_EQ(f.width, 960);

    // Without a pack at all the list stops after twenty names, with one line saying so.
    testing::internal::CaptureStderr();
    for (int i = 0; i < 30; ++i) scene()->addChild(Sprite::create("grp/gone" + std::to_string(i) + ".png"));
    render();
    const std::string many = testing::internal::GetCapturedStderr();
    // Four names were listed above, so sixteen of these thirty fill the list to twenty, and the
    // closing line makes seventeen.
    EXPECT_EQ(countOf(many, "\n"), 17u) << many;
    EXPECT_EQ(countOf(many, "no further ones are listed"), 1u) << many;
    // The limit holds for the printed lines only: the set still collects all names, 4 + 30.
    EXPECT_EQ(backend().missingAssets().size(), 34u);
}

TEST_F(SdlServicesTest, SoundsAreFoundByNameOrByTheirBaseNameWithAnotherAudioExtension)
{
    writeWav(assets_.path + "sound/btn.wav");
    writeWav(assets_.path + "sound/both.mp3");
    writeWav(assets_.path + "sound/both.wav");
    writeWav(assets_.path + "sound/tune.ogg");
    desktoptest::writePng(assets_.path + "grp/pic.png", 4, 4, [](int, int) { return 0xffffffffu; });
    open();
    struct Case {
        const char* name;
        bool sound;
        const char* found;  // relative to the pack, "" when not found
    } cases[] = {
        {"sound/btn.wav", true, "sound/btn.wav"},
        {"sound/btn.mp3", true, "sound/btn.wav"},
        {"sound/btn.ogg", true, "sound/btn.wav"},
        {"sound/both.mp3", true, "sound/both.mp3"},  // the exact name wins
        {"sound/tune.mp3", true, "sound/tune.ogg"},
        {"sound/none.mp3", true, ""},
        {"sound/btn", true, ""},
        {"grp/pic.png", false, "grp/pic.png"},
        {"grp/pic.jpg", false, ""},  // pictures are taken by their exact name only
        {"sound/btn.mp3", false, ""},
    };
    for (const Case& c : cases) {
        // A name that is not found must give an empty string, not the bare pack directory, hence
        // the separate case.
        const std::string want = *c.found ? assets_.path + c.found : std::string();
        EXPECT_EQ(backend().resolveAsset(c.name, c.sound), want) << c.name;
    }

    ASSERT_TRUE(backend().audioAvailable());
    Audio::playEffect("sound/btn.mp3");
    // Channel -1 asks SDL_mixer for the number of channels playing. The two seconds of silence in
    // the file keep the effect running while this is checked.
    EXPECT_EQ(Mix_Playing(-1), 1) << "played once, on one channel";
    Audio::stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
    // The loop above looked up several names that have no file, so this also shows that
    // resolveAsset() by itself records nothing as missing.
    EXPECT_TRUE(backend().missingAssets().empty());
}

TEST_F(SdlServicesTest, WithoutAnAudioDeviceTheGameRunsSilently)
{
    writeWav(assets_.path + "sound/btn.wav");
    // SDL reads this variable when it initialises audio, so it has to be set before open().
    desktoptest::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-audio-driver");
    // Here the capture includes open(), so a message printed while the audio is being opened is
    // counted as well.
    testing::internal::CaptureStderr();
    open();
    Audio::playEffect("sound/btn.mp3");
    Audio::playBackgroundMusic("sound/btn.mp3", true);
    Audio::pauseBackgroundMusic();
    Audio::resumeBackgroundMusic();
    Audio::stopBackgroundMusic();
    Audio::stopAllEffects();
    render();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(backend().audioAvailable());
    EXPECT_TRUE(backend().ok());
    EXPECT_EQ(countOf(err, "no audio device"), 1u) << err;
    EXPECT_TRUE(backend().missingAssets().empty()) << "silence is not a missing sound";
}

TEST_F(SdlServicesTest, OffscreenTheMessageBoxGoesToStandardError)
{
    open();
    testing::internal::CaptureStderr();
    engine::messageBox("Thank you for your purchase.", "Shop");
    // Compares the whole output, so any other line printed during the call would fail the test.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[Shop] Thank you for your purchase.\n");
}

TEST_F(SdlServicesTest, TheWritableDirectoryIsTheUsersDataDirectoryCreatedWhenMissing)
{
    desktoptest::TempDir root;
    // Neither this directory nor the xdg one is created here, so the backend has to make every
    // level of the path.
    const std::string home = root.path + "home";
    const std::string fromHome = home + "/.local/share/tradavoro/";
    struct Case {
        const char* what;
        std::optional<std::string> xdg;  // XDG_DATA_HOME; unset when empty
        std::string expected;
    } cases[] = {
        {"XDG_DATA_HOME set", root.path + "xdg/data", root.path + "xdg/data/tradavoro/"},
        {"XDG_DATA_HOME unset", std::nullopt, fromHome},
        {"XDG_DATA_HOME empty", std::string(), fromHome},
        {"XDG_DATA_HOME relative, which the convention says to ignore", std::string("relative/dir"), fromHome},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A null pointer stands for the unset variable and "" for one that is set but empty; the
        // two are separate cases.
        desktoptest::ScopedEnv x("XDG_DATA_HOME", c.xdg ? c.xdg->c_str() : nullptr);
        // Set in every case, so that a fallback to the home directory stays inside the temporary
        // one.
        desktoptest::ScopedEnv h("HOME", home.c_str());
        EXPECT_EQ(engine::defaultWritableDir(), c.expected);

        engine::SdlOptions o;
        o.offscreen = true;
        o.assetRoot = assets_.path;
        // No writableDir is given in the options, which makes the backend choose the default. The
        // last three cases share one directory, so only the first of them starts without it.
        engine::SdlBackend b(o);
        EXPECT_EQ(b.writablePath(), c.expected);
        struct stat st;
        EXPECT_TRUE(stat(c.expected.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) << c.expected;
    }
}

// Where Liberation Sans is not at a known path the backend asks fontconfig, opened at that
// first use: the library loads, its calls are bound, and it finds the installed font.
TEST(SdlFonts, FontconfigOpenedWhenFirstAskedFindsLiberationSans)
{
    const std::string file = engine::fontconfigLiberationSans();
    EXPECT_NE(file.find("LiberationSans"), std::string::npos) << file;
    struct stat st;
    // stat() follows symbolic links, so a link to an installed font file passes too.
    EXPECT_TRUE(stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) << file;
}

}  // namespace
