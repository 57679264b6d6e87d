// The binary value file read by any sequence of value reads over any bytes, checked against
// a plain model of the format: values come from the bytes in order, a read past the end or a
// string longer than what is left yields 0 / empty and fails the file for good, and writing
// back what was read gives the bytes that were read.
//
// Input: byte 0 = number m of operations, the next m bytes the operations, the rest the file.
#include "FuzzSupport.h"
#include "persistence/bzFile.h"

namespace {

fuzz::Sandbox* box;

enum Op { opInt, opLong, opFloat, opDouble, opBool, opString, opBlock, opCount };

uint64_t littleEndian(const unsigned char* p, int n)
{
    uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    box = new fuzz::Sandbox();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const size_t m = data[0] < size - 1 ? data[0] : size - 1;
    const uint8_t* ops = data + 1;
    const uint8_t* body = data + 1 + m;
    const size_t n = size - 1 - m;
    box->clear();
    box->write("values.bin", body, n);

    bzFile in;
    fuzz::check(in.rOpenPath(box->path("values.bin")), "the file does not open");
    fuzz::check(in.size() == static_cast<long long>(n), "wrong size");
    bzFile out;
    fuzz::check(out.wOpenPath(box->path("copy.bin")), "the copy does not open");

    size_t pos = 0;
    bool failed = false;
    std::vector<bool> boolAt(n, false);
    for (size_t i = 0; i < m; ++i) {
        const int op = ops[i] % opCount;
        static const int width[opCount] = {4, 4, 4, 8, 1, 4, 0};
        const int w = op == opBlock ? ops[i] / opCount : width[op];
        const bool fits = !failed && pos + w <= n;
        const unsigned char* p = body + pos;
        size_t used = w;  // bytes the read takes when it succeeds
        bool ok = fits;
        switch (op) {
        case opInt: {
            const int v = in.readInt();
            fuzz::check(v == (fits ? static_cast<int>(littleEndian(p, 4)) : 0), "readInt");
            if (fits) out.writeInt(v);
            break;
        }
        case opLong: {
            const long v = in.readLong();
            fuzz::check(v == (fits ? static_cast<int>(littleEndian(p, 4)) : 0), "readLong");
            if (fits) out.writeLong(v);
            break;
        }
        case opFloat: {
            const float v = in.readFloat();
            uint32_t bits;
            std::memcpy(&bits, &v, 4);
            fuzz::check(bits == (fits ? littleEndian(p, 4) : 0), "readFloat");
            if (fits) out.writeFloat(v);
            break;
        }
        case opDouble: {
            const double v = in.readDouble();
            uint64_t bits;
            std::memcpy(&bits, &v, 8);
            fuzz::check(bits == (fits ? littleEndian(p, 8) : 0), "readDouble");
            if (fits) out.writeDouble(v);
            break;
        }
        case opBool: {
            const bool v = in.readBool();
            fuzz::check(v == (fits && *p != 0), "readBool");
            if (fits) {
                out.writeBool(v);
                boolAt[pos] = true;
            }
            break;
        }
        case opString: {
            std::string s = "old";
            in.readString(s);
            const long long len = fits ? static_cast<int>(littleEndian(p, 4)) : -1;
            ok = len >= 0 && pos + 4 + len <= n;
            if (ok) {
                used = 4 + static_cast<size_t>(len);
                fuzz::check(s == std::string(reinterpret_cast<const char*>(p + 4), static_cast<size_t>(len)),
                            "readString");
                out.writeString(s);
            } else {
                fuzz::check(s.empty(), "readString past the end");
            }
            break;
        }
        case opBlock: {
            unsigned char buf[64];
            std::memset(buf, 0xee, sizeof buf);
            const int r = in.read(buf, static_cast<size_t>(w));
            fuzz::check(r == (fits ? 1 : 0), "read block result");
            for (int k = 0; k < w; ++k) fuzz::check(buf[k] == (fits ? p[k] : 0), "read block bytes");
            if (fits) out.write(buf, static_cast<size_t>(w));
            break;
        }
        }
        if (ok) pos += used;
        else failed = true;
        fuzz::check(in.failed() == failed, "failed flag");
        if (!failed) fuzz::check(in.remaining() == static_cast<long long>(n - pos), "remaining");
    }
    fuzz::check(out.commit(), "the copy does not commit");
    const fuzz::Bytes copy = box->read("copy.bin");
    fuzz::check(copy.size() == pos, "the copy has the wrong size");
    // Bools come back as 0 or 1; everything else byte for byte.
    for (size_t k = 0; k < pos; ++k)
        fuzz::check(boolAt[k] ? copy[k] == (body[k] != 0) : copy[k] == body[k], "the copy differs");
    return 0;
}
