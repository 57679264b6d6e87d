// main.cpp - tradavoro_assets: writes the desktop asset pack.
//
//   tradavoro_assets <out> [--sox PATH] [--jobs N]
//       draws every picture into <out>/grp/ (each trimmed to its visible
//       pixels, keeping its canvas), synthesizes every sound into
//       <out>/sound/ with sox, lists every picture's layout in
//       <out>/layouts.txt, and writes <out>/manifest.txt (one file per
//       line, relative to <out>) last, as the stamp of a complete pack.
//   tradavoro_assets --verify <out>
//       checks a written pack against the placement and button tables:
//       every listed file is there (each picture readable, its stored box
//       on its canvas, its layout listed as its header gives it), placed
//       pictures have their sizes,
//       every button's rim lies exactly on its rectangle, and every sound
//       the game plays has a synthesized one.
//
// Sections:
//   1. Shared helpers (format, placed pictures)
//   2. Drawing the pictures
//   3. Synthesizing the sounds
//   4. Manifest
//   5. Verifying a pack
//   6. main
#include "asset_pack.h"
#include "panel_rects.h"

#include "engine/PngSize.h"
#include "match/Sounds.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

// Turns lists of picture jobs and sound jobs into files under one output directory, and in a
// separate mode reads such a directory back to check it. A writing run clears the manifest, the
// layout list and stale files, then draws pictures on a pool of threads while one more thread
// starts sox processes. Both sides must finish without error before the layout list is built from
// the saved pictures, and the manifest follows it. Checking draws nothing: it compares the
// manifest, the layout list and decoded pixels with the tables compiled into the program.
extern char** environ;

namespace tradavoro_assets {

// ===========================================================================
// 1. Shared helpers
// ===========================================================================

std::string format(const char* fmt, ...) {
    // Longer results are cut to 511 characters, since vsnprintf stays within the buffer and ends
    // the text with a zero.
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

void addPlaced(PictureList& list, const std::string& name, std::function<void(Canvas&)> draw) {
    const PanelPlacement* p = findPlacement(name.c_str());
    // A name without a placement is an error in the program's own tables, so the run stops here
    // rather than drawing at a wrong position.
    if (!p) {
        std::fprintf(stderr, "tradavoro_assets: %s has no placement\n", name.c_str());
        std::abort();
    }
    // The job runs later on a worker thread, so the lambda holds its own copy of the placement. It
    // sets the placement before calling draw, because px() and py() depend on it.
    PanelPlacement place = *p;
    list.push_back({name, place.width, place.height, [place, draw](Canvas& cv) {
                        cv.setPlacement(place.centerX, place.centerY);
                        draw(cv);
                    }});
}

namespace {

bool makeDir(const std::string& path) {
    // A directory that already exists counts as success, which lets a pack be rebuilt in place and
    // lets both subdirectories share their parents.
    if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) return true;
    std::fprintf(stderr, "tradavoro_assets: cannot create %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
}

bool makeDirs(const std::string& path) {
    // Starting at 1 skips the leading slash of an absolute path, which would give an empty name.
    // For "/a/b/grp" the loop makes "/a" and "/a/b", and the last call makes the full path.
    for (std::size_t i = 1; i < path.size(); ++i) {
        if (path[i] == '/' && !makeDir(path.substr(0, i))) return false;
    }
    return makeDir(path);
}

// Files of `dir` ending in `ext`.
std::vector<std::string> listDir(const std::string& dir, const std::string& ext) {
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    // A directory that cannot be opened gives an empty list, so the caller then has nothing to
    // remove.
    if (!d) return names;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        // The strict comparison leaves out a file whose whole name is the extension, and keeps the
        // subtraction from going below zero.
        if (n.size() > ext.size() && n.compare(n.size() - ext.size(), ext.size(), ext) == 0) names.push_back(n);
    }
    closedir(d);
    return names;
}

// Remove pictures and sounds an earlier pack had but this one does not.
void removeStale(const std::string& out, const std::set<std::string>& keep) {
    for (const char* sub : {"grp", "sound"}) {
        for (const char* ext : {".png", ".wav"}) {
            // listDir has read and closed the directory before the first removal, so entries are
            // not deleted while they are being read. Files with other extensions stay.
            for (const std::string& n : listDir(out + "/" + sub, ext)) {
                // The names in keep are relative to the output directory, such as "grp/x.png", so
                // the subdirectory is put back before the lookup.
                std::string rel = std::string(sub) + "/" + n;
                if (!keep.count(rel)) std::remove((out + "/" + rel).c_str());
            }
        }
    }
}

// ===========================================================================
// 2. Drawing the pictures
// ===========================================================================

PictureList allPictures() {
    // The order of these calls sets the order in which jobs are handed out and the order of lines
    // in the layout list. The manifest does not follow it, as its names come from a sorted set.
    PictureList list;
    addBoardPictures(list);
    addPanelPictures(list);
    addCardPictures(list);
    addEffectPictures(list);
    addMenuPictures(list);
    return list;
}

bool drawPictures(const PictureList& list, const std::string& out, unsigned threads) {
    // Workers share only this counter and the flag below, both atomic; each picture gets a canvas
    // of its own.
    std::atomic<std::size_t> next{0};
    std::atomic<bool> ok{true};
    auto worker = [&]() {
        // The increment hands each index to one worker only. With 3 jobs and 2 workers, indices 0,
        // 1 and 2 are drawn, and the values 3 and 4 end the two loops.
        for (std::size_t i = next++; i < list.size(); i = next++) {
            const PictureJob& job = list[i];
            Canvas cv(job.width, job.height);
            job.draw(cv);
            // A cairo context keeps its first error and ignores later drawing, so one check after
            // the whole draw call is enough.
            if (cairo_status(cv.cr()) != CAIRO_STATUS_SUCCESS) {
                std::fprintf(stderr, "tradavoro_assets: drawing %s failed: %s\n", job.name.c_str(),
                             cairo_status_to_string(cairo_status(cv.cr())));
                ok = false;
                // A failed picture does not stop the worker, so a single run reports every picture
                // that fails.
                continue;
            }
            if (!cv.savePng(out + "/" + job.name)) {
                std::fprintf(stderr, "tradavoro_assets: cannot write %s/%s\n", out.c_str(), job.name.c_str());
                ok = false;
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    // The workers refer to local variables of this function, so they must all end before it
    // returns.
    for (std::thread& t : pool) t.join();
    return ok;
}

// ===========================================================================
// 3. Synthesizing the sounds
// ===========================================================================

bool runSox(const std::vector<SoundJob>& jobs, bool joined, const std::string& sox, const std::string& out) {
    // Processes are started without waiting for one another and collected at the end, so all the
    // jobs of one pass run side by side.
    std::vector<pid_t> pids;
    bool ok = true;
    for (const SoundJob& job : jobs) {
        // With joined false this keeps the jobs without inputs; with joined true it keeps the jobs
        // that have them.
        if (job.inputs.empty() == joined) continue;
        std::vector<std::string> argv = {sox, "-q"};
        if (joined) {
            for (const std::string& in : job.inputs) argv.push_back(out + "/" + in);
        } else {
            // sox reads format options as belonging to the file named after them. These describe
            // the null input -n, which has no header to give a rate or channel count.
            for (const char* a : {"-r", "44100", "-c"}) argv.push_back(a);
            argv.push_back(format("%d", job.channels));
            argv.push_back("-n");
        }
        // Placed after the inputs and before the output name, these options apply to the output:
        // 16 bits, one channel. The job's own arguments must follow the output name, where sox
        // expects effects.
        for (const char* a : {"-b", "16", "-c", "1"}) argv.push_back(a);
        argv.push_back(out + "/" + job.name);
        argv.insert(argv.end(), job.args.begin(), job.args.end());
        std::vector<char*> cargv;
        // The pointers lead into the strings of argv, so they are taken only once argv is
        // complete; a later push_back could move the strings.
        for (std::string& a : argv) cargv.push_back(&a[0]);
        cargv.push_back(nullptr);
        pid_t pid;
        // posix_spawn does not search PATH, so sox must be a path to the program. It returns the
        // error number itself, which is why rc and not errno goes to strerror.
        int rc = posix_spawn(&pid, sox.c_str(), nullptr, nullptr, cargv.data(), environ);
        if (rc != 0) {
            std::fprintf(stderr, "tradavoro_assets: cannot run %s: %s\n", sox.c_str(), std::strerror(rc));
            ok = false;
            continue;
        }
        pids.push_back(pid);
    }
    for (std::size_t i = 0; i < pids.size(); ++i) {
        int status = 0;
        // An exit code can be read only after a normal exit, so WIFEXITED is tested first; a
        // process ended by a signal counts as a failure too.
        if (waitpid(pids[i], &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "tradavoro_assets: sox failed for one sound\n");
            ok = false;
        }
    }
    return ok;
}

// Every sound at once, then the ones joined from pieces; the pieces are removed after.
bool synthesizeSounds(const std::vector<SoundJob>& jobs, const std::string& sox, const std::string& out) {
    // runSox returns only after its processes have ended, so the pieces are fully written before
    // the second pass reads them.
    bool ok = runSox(jobs, false, sox, out);
    ok = ok && runSox(jobs, true, sox, out);
    // Pieces are removed even when a pass failed, and they are not in the manifest's names either.
    for (const SoundJob& job : jobs)
        if (job.piece) std::remove((out + "/" + job.name).c_str());
    return ok;
}

// ===========================================================================
// 4. Manifest
// ===========================================================================

bool writeManifest(const std::string& out, const std::vector<std::string>& files) {
    std::string tmp = out + "/manifest.txt.tmp";
    {
        // The list goes to a temporary name first, so manifest.txt never appears half written. The
        // inner block closes the stream before the rename.
        std::ofstream f(tmp, std::ios::trunc);
        for (const std::string& n : files) f << n << '\n';
        // Flushing pushes buffered text out, so that a write error shows in the stream's state
        // before it is tested.
        f.flush();
        if (!f) return false;
    }
    return std::rename(tmp.c_str(), (out + "/manifest.txt").c_str()) == 0;
}

// Every picture's layout in one file, which the desktop reads at start instead of each
// picture's header.
bool writeLayoutIndex(const std::string& out, const PictureList& pictures) {
    std::string text;
    for (const PictureJob& p : pictures) {
        struct stat st;
        engine::PngLayout layout;
        const std::string path = out + "/" + p.name;
        // Size and layout come from the saved files, not from the jobs, so this must run after
        // drawing is done. One unreadable picture ends the function before any list is written.
        if (stat(path.c_str(), &st) != 0 || !engine::readPngLayout(path, layout)) return false;
        text += engine::PngLayoutIndex::line(p.name, static_cast<long long>(st.st_size), layout);
    }
    const std::string file = out + "/" + engine::PngLayoutIndex::kFileName;
    {
        // Written under a temporary name and renamed, in the same way as the manifest.
        std::ofstream f(file + ".tmp", std::ios::trunc);
        f << text;
        f.flush();
        if (!f) return false;
    }
    return std::rename((file + ".tmp").c_str(), file.c_str()) == 0;
}

// ===========================================================================
// 5. Verifying a pack
// ===========================================================================

struct Pixel {
    int r, g, b, a;
};

// A pack picture on its whole canvas: a trimmed one reads fully transparent outside its box.
class Png {
public:
    // cairo returns a surface object even when reading fails, so the status has to be asked for,
    // and the destructor can destroy the surface in either case.
    explicit Png(const std::string& path) : s_(cairo_image_surface_create_from_png(path.c_str())) {
        ok_ = cairo_surface_status(s_) == CAIRO_STATUS_SUCCESS && engine::readPngLayout(path, layout_) &&
              cairo_image_surface_get_width(s_) == layout_.storedWidth &&
              cairo_image_surface_get_height(s_) == layout_.storedHeight;
    }
    ~Png() { cairo_surface_destroy(s_); }
    bool ok() const { return ok_; }
    // Width and height are those of the full canvas, which is what placements describe, not those
    // of the stored box.
    int width() const { return layout_.width; }
    int height() const { return layout_.height; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width() && y < height(); }
    Pixel at(int x, int y) const {
        // Moves the point from the canvas to the stored box. With storedX 10 and storedWidth 20, x
        // = 10 becomes 0 and x = 29 becomes 19, while x = 30 becomes 20 and reads as transparent.
        x -= layout_.storedX;
        y -= layout_.storedY;
        if (x < 0 || y < 0 || x >= layout_.storedWidth || y >= layout_.storedHeight) return Pixel{0, 0, 0, 0};
        // Rows are stride bytes apart, which can be more than 4 times the width. The data exists
        // only for a surface that loaded, so check ok() before calling at().
        const unsigned char* row = cairo_image_surface_get_data(s_) + y * cairo_image_surface_get_stride(s_);
        std::uint32_t v;
        std::memcpy(&v, row + 4 * x, 4);
        // In cairo's ARGB32 format a pixel is one 32-bit number in native byte order with alpha in
        // the top byte, so shifts work whatever the byte order.
        return Pixel{int((v >> 16) & 0xff), int((v >> 8) & 0xff), int(v & 0xff), int(v >> 24)};
    }

private:
    cairo_surface_t* s_;
    engine::PngLayout layout_;
    bool ok_ = false;
};

bool isRim(const Pixel& p) {
    const Rgb& k = palette::kInk;
    // Each channel may differ from the ink colour by up to 6. Ink is 43, 45, 66, so red passes
    // from 37 to 49, green from 39 to 51 and blue from 60 to 72.
    auto close = [](int v, double c) { return std::abs(v - int(std::lround(c * 255))) <= 6; };
    // cairo stores colours multiplied by alpha, so they compare directly with the ink colour only
    // where the pixel is fully opaque.
    return p.a == 255 && close(p.r, k.r) && close(p.g, k.g) && close(p.b, k.b);
}

int verifyPack(const std::string& out) {
    // Failures are counted rather than returned at once, so one run lists them all. The result
    // serves as the exit code: 0 for none, 1 otherwise.
    int failures = 0;
    auto fail = [&](const std::string& msg) {
        std::fprintf(stderr, "FAIL %s\n", msg.c_str());
        ++failures;
    };
    std::ifstream mf(out + "/manifest.txt");
    if (!mf) {
        fail("no manifest in " + out);
        // The later checks start from the listed names, so without a manifest there is nothing to
        // go on with.
        return 1;
    }
    std::set<std::string> listed;
    for (std::string line; std::getline(mf, line);) {
        if (line.empty()) continue;
        listed.insert(line);
        struct stat st;
        if (stat((out + "/" + line).c_str(), &st) != 0 || st.st_size == 0) {
            fail("missing or empty " + line);
            continue;
        }
        // A trimmed picture's pixels decode to the box its chunks give.
        if (line.size() > 4 && line.compare(line.size() - 4, 4, ".png") == 0 && !Png(out + "/" + line).ok())
            fail("unreadable picture or canvas: " + line);
    }
    // The layout list agrees with every picture's own header.
    engine::PngLayoutIndex index;
    if (!index.load(out + "/" + engine::PngLayoutIndex::kFileName)) fail("no picture layout list");
    for (const std::string& name : listed) {
        if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".png") != 0) continue;
        struct stat st;
        engine::PngLayout header, listedLayout;
        // Files that fail here were already reported by the loop above, so they are skipped
        // without a second message.
        if (stat((out + "/" + name).c_str(), &st) != 0 || !engine::readPngLayout(out + "/" + name, header)) continue;
        // The lookup gets the file's present size along with its name, and the layout found must
        // equal the header's byte for byte.
        if (!index.find(name, static_cast<long long>(st.st_size), listedLayout) ||
            std::memcmp(&header, &listedLayout, sizeof header) != 0)
            fail("layout list out of step with " + name);
    }
    for (const PanelPlacement& p : kPanelPlacements) {
        if (!listed.count(p.picture)) {
            fail(std::string("placed picture not in the pack: ") + p.picture);
            continue;
        }
        Png png(out + "/" + p.picture);
        // Trimming does not disturb this check, because width() and height() give the canvas size.
        if (!png.ok() || png.width() != p.width || png.height() != p.height) {
            fail(format("%s: size differs from its placement %dx%d", p.picture, p.width, p.height));
        }
    }
    int checkedEdges = 0;
    for (const ButtonRect& entry : kButtonRects) {
        // Where the button is painted (the pause button lower than its rectangle's top).
        const ButtonRect b = drawnButton(entry);
        const PanelPlacement* p = findPlacement(b.picture);
        if (!p) {
            fail(std::string("button on an unplaced picture: ") + b.picture);
            continue;
        }
        Png png(out + "/" + b.picture);
        if (!png.ok()) {
            fail(std::string("cannot read ") + b.picture);
            continue;
        }
        // Rectangle in picture pixels: columns [left, right), rows [top, bottom).
        int left = b.x0 - (p->centerX - p->width / 2);
        int right = b.x1 - (p->centerX - p->width / 2);
        // Design y grows upwards and rows grow downwards, so y1 gives the top row. With centre 320
        // and height 100 the top edge is 370; y1 = 360 and y0 = 330 become rows 10 and 40, still
        // 30 apart.
        int top = (p->centerY + p->height / 2) - b.y1;
        int bottom = (p->centerY + p->height / 2) - b.y0;
        // right and bottom are one past the last pixel, so they may equal the picture's size.
        if (left < 0 || top < 0 || right > p->width || bottom > p->height) {
            fail(format("%s '%s' lies outside its picture", b.picture, b.caption));
            continue;
        }
        // An outside pixel may belong to a neighbouring button.
        auto onOtherButton = [&](int x, int y) {
            // Turns a pixel back into a design point. The extra 1 is there because row y lies
            // below the line top - y: with the top edge at 370, row 10 covers design y 359 to 360
            // and gives 359.
            int dx = x + (p->centerX - p->width / 2), dy = (p->centerY + p->height / 2) - y - 1;
            for (const ButtonRect& other : kButtonRects) {
                // The button under test is told apart by its address in the table, so another
                // button with the same caption still counts. This needs entry to be a reference,
                // as b is a separate object.
                if (&other == &entry || std::strcmp(other.picture, b.picture) != 0) continue;
                const ButtonRect o = drawnButton(other);
                if (dx >= o.x0 && dx < o.x1 && dy >= o.y0 && dy < o.y1) return true;
            }
            return false;
        };
        int midX = (left + right) / 2, midY = (top + bottom) / 2;
        struct Probe {
            int inX, inY, outX, outY;
            const char* edge;
        };
        // Each edge is tested at its middle, away from the corners, with one pixel just inside and
        // one just outside. As right and bottom are exclusive, their inner pixels are right - 1
        // and bottom - 1.
        const Probe probes[4] = {{left, midY, left - 1, midY, "left"},
                                 {right - 1, midY, right, midY, "right"},
                                 {midX, top, midX, top - 1, "top"},
                                 {midX, bottom - 1, midX, bottom, "bottom"}};
        for (const Probe& pr : probes) {
            ++checkedEdges;
            if (!isRim(png.at(pr.inX, pr.inY))) {
                // The inner pixel is judged first, so an edge gives at most one message.
                fail(format("%s '%s': %s edge not painted on the rectangle", b.picture, b.caption, pr.edge));
            } else if (png.inside(pr.outX, pr.outY) && isRim(png.at(pr.outX, pr.outY)) &&
                       !onOtherButton(pr.outX, pr.outY)) {
                fail(format("%s '%s': button reaches past its %s edge", b.picture, b.caption, pr.edge));
            }
        }
    }
    // The game names a sound by any audio extension; the pack writes it as WAV.
    std::set<std::string> synthesized;
    for (const SoundJob& job : soundJobs()) synthesized.insert(job.name);
    for (const char* name : kAllSounds) {
        std::string wav = name;
        // Replaces the extension, so "a.ogg" becomes "a.wav". A name without a dot is kept whole
        // and gets ".wav" added.
        wav = wav.substr(0, wav.rfind('.')) + ".wav";
        if (!synthesized.count(wav)) fail(std::string("no sound synthesized for ") + name);
    }
    std::printf("verified %zu files, %zu placements, %zu buttons (%d edges), %zu sounds\n", listed.size(),
                kPanelPlacementCount, kButtonRectCount, checkedEdges, std::size(kAllSounds));
    return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace tradavoro_assets

// ===========================================================================
// 6. main
// ===========================================================================

int main(int argc, char** argv) {
    using namespace tradavoro_assets;
    std::string out, sox;
    // hardware_concurrency may return 0 when the count is unknown, which becomes 1 here; 16
    // becomes 8. This sets the picture threads only, not the number of sox processes.
    unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Checking starts as soon as this option is read, so arguments after the directory are not
        // looked at.
        if (a == "--verify" && i + 1 < argc) return verifyPack(argv[++i]);
        if (a == "--sox" && i + 1 < argc) {
            sox = argv[++i];
        } else if (a == "--jobs" && i + 1 < argc) {
            // atoi gives 0 for text that is not a number, which becomes one thread. The limit of 8
            // does not apply to a given value.
            threads = unsigned(std::max(1, std::atoi(argv[++i])));
        } else if (!a.empty() && a[0] != '-' && out.empty()) {
            // Only the first plain argument is taken as the directory; a second one leads to the
            // usage message. Exit code 2 marks wrong usage, 1 a failed run.
            out = a;
        } else {
            std::fprintf(stderr, "usage: %s <out> [--sox PATH] [--jobs N] | --verify <out>\n", argv[0]);
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: %s <out> [--sox PATH] [--jobs N] | --verify <out>\n", argv[0]);
        return 2;
    }
    if (!makeDirs(out + "/grp") || !makeDirs(out + "/sound")) return 1;

    PictureList pictures = allPictures();
    // Without sox the job list is empty, so no sound names are kept and removeStale deletes the
    // WAV files of an earlier pack.
    std::vector<SoundJob> sounds = sox.empty() ? std::vector<SoundJob>{} : soundJobs();
    std::set<std::string> names;
    for (const PictureJob& p : pictures) {
        // Two jobs with one name could have two workers writing the same file at once, so this is
        // ruled out before any file is touched.
        if (!names.insert(p.name).second) {
            std::fprintf(stderr, "tradavoro_assets: %s is drawn twice\n", p.name.c_str());
            return 1;
        }
    }
    for (const SoundJob& s : sounds)
        if (!s.piece) names.insert(s.name);

    // Drop the stamp first: an interrupted run must not look complete.
    std::remove((out + "/manifest.txt").c_str());
    // The layout list records file sizes, so the old one goes before its pictures are replaced.
    std::remove((out + "/" + engine::PngLayoutIndex::kFileName).c_str());
    removeStale(out, names);
    bool ok = true;
    std::thread soundThread;
    // Only the sound thread touches ok while it runs, and main reads it after the join, so a plain
    // bool is enough.
    if (!sounds.empty()) soundThread = std::thread([&]() { ok = synthesizeSounds(sounds, sox, out) && ok; });
    bool drawn = drawPictures(pictures, out, threads);
    // The join comes before the return below, since destroying a thread that is still joinable
    // ends the program.
    if (soundThread.joinable()) soundThread.join();
    // Leaving here means no manifest exists, so a partly built pack is not taken for a complete
    // one.
    if (!drawn || !ok) return 1;
    if (sox.empty()) std::fprintf(stderr, "tradavoro_assets: no sox given, the pack has no sounds\n");

    if (!writeLayoutIndex(out, pictures)) {
        std::fprintf(stderr, "tradavoro_assets: cannot write %s/%s\n", out.c_str(), engine::PngLayoutIndex::kFileName);
        return 1;
    }
    if (!writeManifest(out, std::vector<std::string>(names.begin(), names.end()))) {
        std::fprintf(stderr, "tradavoro_assets: cannot write %s/manifest.txt\n", out.c_str());
        return 1;
    }
    // Pieces are already deleted by now, so they are left out of the reported count: 10 jobs with
    // 3 pieces print as 7 sounds.
    const auto pieces = std::count_if(sounds.begin(), sounds.end(), [](const SoundJob& s) { return s.piece; });
    std::printf("tradavoro_assets: %zu pictures, %zu sounds in %s\n", pictures.size(), sounds.size() - pieces,
                out.c_str());
    return 0;
}
