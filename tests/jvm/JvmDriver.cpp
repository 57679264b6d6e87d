// Test driver loaded into a real Java virtual machine next to libtradavoro.so: it gives the
// game a backend that records what it shows, and runs frames on native threads, as an
// Android host would from its render thread. Everything of the game comes from the shared
// object; this library links none of it statically.
#include <jni.h>

#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Backend.h"
#include "engine/Host.h"
#include "engine/Label.h"
#include "state/GameState.h"
#include "state/ShopState.h"

extern "C" {
// Declared by hand and resolved from the shared object. C linkage carries no parameter types, so a
// signature that differs from the library's would still link and then misread its arguments.
void tradavoroLaunch(engine::Backend* backend);
void tradavoroFrame();
void tradavoroTouch(int phase, int id, float x, float y);
void tradavoroEnd();
}

namespace {

// Draws and plays nothing; it keeps only what the Java side asks for later. Message boxes pile up
// over the whole run, while label texts last until the next frame begins.
class RecordingBackend : public engine::Backend {
public:
    explicit RecordingBackend(std::string dir) : dir_(std::move(dir)) {}
    void createView(const char*) override {}
    // Every picture is reported as 64 by 64 with no texture behind it, so no image file is opened
    // here.
    engine::BackendTexture* loadTexture(const std::string&, int& w, int& h) override
    {
        w = h = 64;
        return nullptr;
    }
    void releaseTexture(engine::BackendTexture*) override {}
    // Clearing here leaves one frame's texts: after runFrames(3) only the third frame's labels can
    // be read.
    void beginFrame() override { labels.clear(); }
    void drawSprite(const engine::SpriteQuad&) override {}
    void drawLabel(const engine::LabelQuad& q) override { labels.push_back(q.label->getString()); }
    void endFrame() override {}
    void releaseLabel(const engine::Label&) override {}
    void playEffect(const char*) override {}
    void stopAllEffects() override {}
    void playMusic(const char*, bool) override {}
    void stopMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    // Title and text are joined into one entry, so "A" and "B" are stored as "A|B".
    void showMessageBox(const std::string& title, const std::string& text) override
    {
        std::lock_guard<std::mutex> lock(m);
        boxes.push_back(title + "|" + text);
    }
    std::string writablePath() override { return dir_; }
    void purgeCachedData() override {}

    // Guards boxes only. labels has no lock and is read once the thread that drew the frame has
    // been joined.
    std::mutex m;
    std::vector<std::string> boxes;
    std::vector<std::string> labels;  // texts drawn in the last frame

private:
    std::string dir_;
};

// Set by launch, which must come before messageBoxes and drawnLabels because both dereference it.
RecordingBackend* backend = nullptr;

// Strings cross as raw byte arrays, so their bytes arrive unchanged whatever the encoding. Each
// element's local reference is dropped at once, since the outer array keeps the element alive and
// a long list would otherwise pile up references.
jobjectArray toJava(JNIEnv* env, const std::vector<std::string>& v)
{
    jobjectArray a = env->NewObjectArray(static_cast<jsize>(v.size()), env->FindClass("[B"), nullptr);
    for (size_t i = 0; i < v.size(); ++i) {
        jbyteArray b = env->NewByteArray(static_cast<jsize>(v[i].size()));
        env->SetByteArrayRegion(b, 0, static_cast<jsize>(v[i].size()), reinterpret_cast<const jbyte*>(v[i].data()));
        env->SetObjectArrayElement(a, static_cast<jsize>(i), b);
        env->DeleteLocalRef(b);
    }
    return a;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_JvmBridgeTest_launch(JNIEnv* env, jclass, jstring dir)
{
    const char* d = env->GetStringUTFChars(dir, nullptr);
    // The constructor takes a std::string copy, so the Java characters can be released on the next
    // line.
    backend = new RecordingBackend(d);
    env->ReleaseStringUTFChars(dir, d);
    tradavoroLaunch(backend);
}

// Frames run on a thread of their own each time, unknown to the virtual machine, so the
// bridge has to attach it for every call into the host.
JNIEXPORT void JNICALL Java_JvmBridgeTest_runFrames(JNIEnv*, jclass, jint n)
{
    // The join makes the call synchronous: when Java gets control back, all n frames have run.
    std::thread([n] {
        for (int i = 0; i < n; ++i) tradavoroFrame();
    }).join();
}

JNIEXPORT void JNICALL Java_JvmBridgeTest_callHost(JNIEnv* env, jclass, jstring name)
{
    const char* s = env->GetStringUTFChars(name, nullptr);
    std::string method = s;
    env->ReleaseStringUTFChars(name, s);
    // Capturing by reference is sound because the join comes before method goes out of scope.
    std::thread([&method] { engine::callHostMethod(method.c_str()); }).join();
}

JNIEXPORT void JNICALL Java_JvmBridgeTest_tap(JNIEnv*, jclass, jfloat x, jfloat y)
{
    // Phase 0 presses and phase 2 releases, both with touch id 0. The frame between them lets the
    // game see the press before the release.
    std::thread([x, y] {
        tradavoroTouch(0, 0, x, y);
        tradavoroFrame();
        tradavoroTouch(2, 0, x, y);
        tradavoroFrame();
    }).join();
}

JNIEXPORT jint JNICALL Java_JvmBridgeTest_jewels(JNIEnv*, jclass) { return config.jewels; }
JNIEXPORT jint JNICALL Java_JvmBridgeTest_iapState(JNIEnv*, jclass) { return iap_state; }

JNIEXPORT jbyteArray JNICALL Java_JvmBridgeTest_price(JNIEnv* env, jclass, jint pack)
{
    // The remainder wraps the index, so pack kPackCount reads entry 0 again.
    const char* p = iap_price_str[pack % kPackCount];
    const jsize n = static_cast<jsize>(std::strlen(p));
    jbyteArray b = env->NewByteArray(n);
    env->SetByteArrayRegion(b, 0, n, reinterpret_cast<const jbyte*>(p));
    return b;
}

// Flags are looked up by name, the numbered ones with their index appended, as in
// "iap_not_consumed0". An unknown name returns false, just like a flag that is not set.
JNIEXPORT jboolean JNICALL Java_JvmBridgeTest_flag(JNIEnv* env, jclass, jstring name)
{
    const char* s = env->GetStringUTFChars(name, nullptr);
    std::string f = s;
    env->ReleaseStringUTFChars(name, s);
    if (f == "unityAdReady") return unityAdReady.load();
    if (f == "rewardAdDone") return rewardAdDone.load();
    if (f == "buyDone") return buyDone.load();
    for (int i = 0; i < kPackCount; ++i)
        if (f == "iap_not_consumed" + std::to_string(i)) return iap_not_consumed[i].load();
    return false;
}

JNIEXPORT jobjectArray JNICALL Java_JvmBridgeTest_messageBoxes(JNIEnv* env, jclass)
{
    std::lock_guard<std::mutex> lock(backend->m);
    return toJava(env, backend->boxes);
}

JNIEXPORT jobjectArray JNICALL Java_JvmBridgeTest_drawnLabels(JNIEnv* env, jclass) { return toJava(env, backend->labels); }

JNIEXPORT void JNICALL Java_JvmBridgeTest_end(JNIEnv*, jclass)
{
    std::thread([] { tradavoroEnd(); }).join();
}

}  // extern "C"
