// svg-preview: rasterises SVG files with SDL2_image, the same loader the game uses,
// and writes each result as PNG.
//
// Usage: svg-preview <in.svg> <out.png> [<in.svg> <out.png> ...]
//    or: svg-preview --dir <out-dir> <in.svg>...   (writes <out-dir>/<stem>.png, flattening
//        the path "A/B/c.svg" to "A_B_c.png" so that families do not collide)
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Keeps SDL and SDL_image initialised for the lifetime of the program.
class SdlSession {
public:
    SdlSession() : ok_(SDL_Init(0) == 0 && (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0) {}
    ~SdlSession() {
        IMG_Quit();
        SDL_Quit();
    }
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_;
};

bool renderOne(const std::string& in, const std::string& out) {
    SurfacePtr surface(IMG_Load(in.c_str()));
    if (!surface) {
        std::fprintf(stderr, "svg-preview: cannot load %s: %s\n", in.c_str(), IMG_GetError());
        return false;
    }
    if (IMG_SavePNG(surface.get(), out.c_str()) != 0) {
        std::fprintf(stderr, "svg-preview: cannot write %s: %s\n", out.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

std::string flattenedName(const std::string& in) {
    // Keep the last two path components so "HeroBullet/3_0.svg" becomes "HeroBullet_3_0.png".
    std::string path = in;
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".svg") == 0) path.resize(path.size() - 4);
    const auto last = path.rfind('/');
    if (last == std::string::npos) return path + ".png";
    const auto prev = path.rfind('/', last - 1);
    const std::string folder = path.substr(prev == std::string::npos ? 0 : prev + 1, last - (prev == std::string::npos ? 0 : prev + 1));
    return folder + "_" + path.substr(last + 1) + ".png";
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, std::string>> jobs;
    if (argc >= 3 && std::string(argv[1]) == "--dir") {
        const std::string dir = argv[2];
        for (int i = 3; i < argc; ++i) jobs.emplace_back(argv[i], dir + "/" + flattenedName(argv[i]));
    } else if (argc >= 3 && (argc - 1) % 2 == 0) {
        for (int i = 1; i + 1 < argc; i += 2) jobs.emplace_back(argv[i], argv[i + 1]);
    } else {
        std::fprintf(stderr, "usage: %s <in.svg> <out.png> [...]\n       %s --dir <out-dir> <in.svg>...\n", argv[0], argv[0]);
        return 2;
    }

    SdlSession sdl;
    if (!sdl.ok()) {
        std::fprintf(stderr, "svg-preview: SDL init failed: %s\n", SDL_GetError());
        return 1;
    }
    int failures = 0;
    for (const auto& [in, out] : jobs) {
        if (!renderOne(in, out)) ++failures;
    }
    return failures == 0 ? 0 : 1;
}
