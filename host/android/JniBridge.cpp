// The game's side of the Android host activity: the native callbacks it calls (registered
// from JNI_OnLoad against the one host class, TRADAVORO_HOST_CLASS) and the calls into its
// static methods, which the game makes through engine::Host.
//
// Callbacks run on the host's threads and only post into the shop inbox; the game thread
// takes it in at its next frame. Host calls come from the game thread, which is attached to
// the virtual machine on first use and detached when it ends.
#include <jni.h>

#include <cstring>

#include "engine/Host.h"
#include "state/ShopState.h"

#ifndef TRADAVORO_HOST_CLASS
#error "TRADAVORO_HOST_CLASS names the host activity class, e.g. com/example/Activity"
#endif

namespace {

JavaVM* javaVm = nullptr;
jclass hostClass = nullptr;  // global reference

struct HostMethod {
    const char* name;
    jmethodID id;
};
HostMethod hostMethods[] = {
    {"cppFirstItemcall", nullptr}, {"cppSecondItemcall", nullptr}, {"cppThirdItemcall", nullptr},
    {"cppConsumeFirst", nullptr},  {"cppConsumeSecond", nullptr},  {"cppConsumeThird", nullptr},
    {"cppRewardAdShow", nullptr},  {"cppUnityAdLoaded", nullptr},
};

// Detaches, at thread exit, a thread this bridge attached.
struct AttachedThread {
    bool attached = false;
    ~AttachedThread()
    {
        if (attached && javaVm) javaVm->DetachCurrentThread();
    }
};
thread_local AttachedThread attachedThread;

JNIEnv* currentEnv()
{
    if (!javaVm) return nullptr;
    JNIEnv* env = nullptr;
    const jint got = javaVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (got == JNI_OK) return env;
    if (got != JNI_EDETACHED) return nullptr;
#ifdef __ANDROID__
    if (javaVm->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
#else
    if (javaVm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
#endif
    attachedThread.attached = true;
    return env;
}

class JniHost : public engine::Host {
public:
    void callStaticMethod(const char* name) override
    {
        for (const HostMethod& m : hostMethods) {
            if (std::strcmp(m.name, name) != 0) continue;
            if (!m.id || !hostClass) return;
            JNIEnv* env = currentEnv();
            if (!env) return;
            env->CallStaticVoidMethod(hostClass, m.id);
            // Whatever the host threw stays on its side.
            if (env->ExceptionCheck()) env->ExceptionClear();
            return;
        }
    }
};
JniHost jniHost;

// Copies a price text as UTF-8, reading no more of it than the price room can show. Null
// texts and broken UTF-16 (a lone surrogate) are refused.
void postPrice(JNIEnv* env, int pack, jstring text)
{
    if (!text) return;
    constexpr jsize kUnits = kPriceTextSize - 1;  // one unit gives at least one byte
    jchar units[kUnits];
    const jsize length = env->GetStringLength(text);
    const jsize take = length < kUnits ? length : kUnits;
    env->GetStringRegion(text, 0, take, units);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return;
    }
    char utf8[kUnits * 3 + 1];
    size_t n = 0;
    for (jsize i = 0; i < take; ++i) {
        unsigned cp = units[i];
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (i + 1 == take) {
                if (take < length) break;  // its pair lies beyond what was read: cut here
                return;
            }
            const unsigned low = units[i + 1];
            if (low < 0xDC00 || low > 0xDFFF) return;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            ++i;
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return;
        }
        if (cp < 0x80) {
            utf8[n++] = static_cast<char>(cp);
        } else if (cp < 0x800) {
            utf8[n++] = static_cast<char>(0xC0 | (cp >> 6));
            utf8[n++] = static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            utf8[n++] = static_cast<char>(0xE0 | (cp >> 12));
            utf8[n++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            utf8[n++] = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            utf8[n++] = static_cast<char>(0xF0 | (cp >> 18));
            utf8[n++] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            utf8[n++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            utf8[n++] = static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    postPackPrice(pack, utf8, n);
}

void JNICALL nativeBuyFirstItem(JNIEnv*, jobject) { postPackBought(0); }
void JNICALL nativeBuySecondItem(JNIEnv*, jobject) { postPackBought(1); }
void JNICALL nativeBuyThirdItem(JNIEnv*, jobject) { postPackBought(2); }
void JNICALL nativePriceToA(JNIEnv* env, jobject, jstring text) { postPrice(env, 0, text); }
void JNICALL nativePriceToB(JNIEnv* env, jobject, jstring text) { postPrice(env, 1, text); }
void JNICALL nativePriceToC(JNIEnv* env, jobject, jstring text) { postPrice(env, 2, text); }
void JNICALL nativeNotConsumedFirst(JNIEnv*, jobject) { postPackNotConsumed(0); }
void JNICALL nativeNotConsumedSecond(JNIEnv*, jobject) { postPackNotConsumed(1); }
void JNICALL nativeNotConsumedThird(JNIEnv*, jobject) { postPackNotConsumed(2); }
void JNICALL nativeConsumeDoneFirst(JNIEnv*, jobject) { postConsumeDone(0); }
void JNICALL nativeConsumeDoneSecond(JNIEnv*, jobject) { postConsumeDone(1); }
void JNICALL nativeConsumeDoneThird(JNIEnv*, jobject) { postConsumeDone(2); }
void JNICALL nativeConsumeFailed(JNIEnv*, jobject) { postConsumeFailed(); }
void JNICALL nativeRewardedAdDone(JNIEnv*, jobject) { postRewardedAdDone(); }
void JNICALL nativeUnityAdsReady(JNIEnv*, jobject) { postAdReady(); }
// Not a bought pack: product information invalid (3), waiting (5..7), cancelled (11), failed (12).
void JNICALL nativePurchaseState(JNIEnv*, jobject, jint state) { postPurchaseState(state); }

#define NATIVE(name, signature) {const_cast<char*>(#name), const_cast<char*>(signature), reinterpret_cast<void*>(name)}
const JNINativeMethod natives[] = {
    NATIVE(nativeBuyFirstItem, "()V"),      NATIVE(nativeBuySecondItem, "()V"),
    NATIVE(nativeBuyThirdItem, "()V"),      NATIVE(nativePriceToA, "(Ljava/lang/String;)V"),
    NATIVE(nativePriceToB, "(Ljava/lang/String;)V"), NATIVE(nativePriceToC, "(Ljava/lang/String;)V"),
    NATIVE(nativeNotConsumedFirst, "()V"),  NATIVE(nativeNotConsumedSecond, "()V"),
    NATIVE(nativeNotConsumedThird, "()V"),  NATIVE(nativeConsumeDoneFirst, "()V"),
    NATIVE(nativeConsumeDoneSecond, "()V"), NATIVE(nativeConsumeDoneThird, "()V"),
    NATIVE(nativeConsumeFailed, "()V"),     NATIVE(nativeRewardedAdDone, "()V"),
    NATIVE(nativeUnityAdsReady, "()V"),     NATIVE(nativePurchaseState, "(I)V"),
};
#undef NATIVE

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*)
{
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    jclass cls = env->FindClass(TRADAVORO_HOST_CLASS);
    if (!cls) {
        env->ExceptionClear();
        return JNI_ERR;
    }
    // One by one: a host that declares only some of the callbacks gets those.
    for (const JNINativeMethod& n : natives)
        if (env->RegisterNatives(cls, &n, 1) != JNI_OK) env->ExceptionClear();
    // A host that lacks one of the methods still runs; calling that one does nothing.
    for (HostMethod& m : hostMethods) {
        m.id = env->GetStaticMethodID(cls, m.name, "()V");
        if (!m.id) env->ExceptionClear();
    }
    hostClass = static_cast<jclass>(env->NewGlobalRef(cls));
    env->DeleteLocalRef(cls);
    javaVm = vm;
    engine::setHost(&jniHost);
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void*)
{
    engine::setHost(nullptr);
    JNIEnv* env = nullptr;
    if (hostClass && vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK)
        env->DeleteGlobalRef(hostClass);
    hostClass = nullptr;
    for (HostMethod& m : hostMethods) m.id = nullptr;
}
