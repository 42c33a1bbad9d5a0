/* The bare SDL2 program the benchmarks compare the game with: a window of the game's default size (540 x 960)
 * with the game's renderer flags (accelerated and vsync, else software and vsync), cleared and presented in a
 * loop until the given seconds have passed (0: one frame, then quit).
 *
 * GLIMRA_FRAME_STATS=FILE appends "first-present SECONDS" (the steady clock after the first present) to FILE,
 * as the game does, so start-up can be compared; GLIMRA_WINDOW_SIZE=WxH changes the window's size.
 *
 * Built by the benchmark scripts: cc bare_loop.c $(pkg-config --cflags --libs sdl2). tools/web.sh builds it for the
 * browser too (build/web/bench/bare.js): there the browser calls each frame, for as long as the page is open, and
 * the first present sets Module.glimraFirstPresent to performance.now(), as the game's does. */

#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

static double steady_seconds(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + ts.tv_nsec / 1e9;
}

#ifdef __EMSCRIPTEN__
static SDL_Renderer* web_renderer;

// clang-format off
EM_JS(void, mark_first_present, (), {
    Module.glimraFirstPresent = performance.now();
})
// clang-format on

static void web_frame(void) {
    static long frames = 0;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
    }
    SDL_SetRenderDrawColor(web_renderer, 0, 0, 0, 255);
    SDL_RenderClear(web_renderer);
    SDL_RenderPresent(web_renderer);
    if (++frames == 1) mark_first_present();
}
#endif

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? atof(argv[1]) : 0;
    int w = 540, h = 960;
    const char* size = getenv("GLIMRA_WINDOW_SIZE");
    if (size) sscanf(size, "%dx%d", &w, &h);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "bare loop: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return 1;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) return 1;

#ifdef __EMSCRIPTEN__
    (void)argc;
    (void)argv;
    web_renderer = renderer;
    emscripten_set_main_loop(web_frame, 0, 0);
    return 0;
#endif

    const char* stats = getenv("GLIMRA_FRAME_STATS");
    const Uint64 start = SDL_GetTicks64();
    long frames = 0;
    do {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        if (++frames == 1 && stats) {
            FILE* f = fopen(stats, "a");
            if (f) {
                fprintf(f, "first-present %.6f\n", steady_seconds());
                fclose(f);
            }
        }
    } while ((SDL_GetTicks64() - start) / 1000.0 < seconds);

    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
