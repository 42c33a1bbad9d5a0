/* A plain SDL2 drawing of a word game's phone screen, the yardstick of bench/frame_cost: a vertical gradient,
 * a top bar, a grid of six rows of five rounded tiles (two rows lettered), a three-row keyboard of rounded keys
 * and two rounded buttons, 43 labels in all. Rounded rectangles are drawn the plain way, as a rectangle and a
 * span per pixel row of the corners; every label is rendered once with SDL_ttf and copied each frame.
 *
 * Usage: phone_screen FONT.ttf FRAMES [WIDTH HEIGHT]. It runs on SDL's offscreen driver with the software
 * renderer, as the game does headless, and draws FRAMES frames.
 *
 * Built by the benchmark scripts: cc phone_screen.c $(pkg-config --cflags --libs sdl2 SDL2_ttf) -lm. */

#include <SDL.h>
#include <SDL_ttf.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef struct {
    SDL_Texture* texture;
    int w, h;
} Label;

static Label make_label(SDL_Renderer* r, TTF_Font* font, const char* text) {
    Label l = {0, 0, 0};
    SDL_Color white = {255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, white);
    if (!s) return l;
    l.texture = SDL_CreateTextureFromSurface(r, s);
    l.w = s->w;
    l.h = s->h;
    SDL_FreeSurface(s);
    SDL_SetTextureBlendMode(l.texture, SDL_BLENDMODE_BLEND);
    return l;
}

static void draw_label(SDL_Renderer* r, const Label* l, SDL_Color c, int cx, int cy) {
    if (!l->texture) return;
    SDL_SetTextureColorMod(l->texture, c.r, c.g, c.b);
    SDL_Rect dst = {cx - l->w / 2, cy - l->h / 2, l->w, l->h};
    SDL_RenderCopy(r, l->texture, NULL, &dst);
}

/* A filled rounded rectangle: the middle band in one rectangle, each corner row as one span. */
static void fill_rounded(SDL_Renderer* r, int x, int y, int w, int h, int radius, SDL_Color c) {
    static SDL_Rect spans[1024];
    int n = 0;
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_SetRenderDrawBlendMode(r, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (radius * 2 > h) radius = h / 2;
    if (radius * 2 > w) radius = w / 2;
    SDL_Rect mid = {x, y + radius, w, h - 2 * radius};
    SDL_RenderFillRect(r, &mid);
    for (int i = 0; i < radius && n + 2 <= 1024; ++i) {
        const double dy = radius - i - 0.5;
        const int inset = radius - (int)lround(sqrt((double)radius * radius - dy * dy));
        spans[n++] = (SDL_Rect){x + inset, y + i, w - 2 * inset, 1};
        spans[n++] = (SDL_Rect){x + inset, y + h - 1 - i, w - 2 * inset, 1};
    }
    SDL_RenderFillRects(r, spans, n);
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: phone_screen FONT.ttf FRAMES [WIDTH HEIGHT]\n");
        return 1;
    }
    const int frames = atoi(argv[2]);
    const int W = argc > 4 ? atoi(argv[3]) : 1080, H = argc > 4 ? atoi(argv[4]) : 1920;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        fprintf(stderr, "phone_screen: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("phone", 0, 0, W, H, SDL_WINDOW_HIDDEN);
    SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : NULL;
    TTF_Font* big = TTF_OpenFont(argv[1], H / 24);
    TTF_Font* small = TTF_OpenFont(argv[1], H / 48);
    if (!r || !big || !small) {
        fprintf(stderr, "phone_screen: cannot start: %s\n", SDL_GetError());
        return 1;
    }

    const float u = W / 1080.0f; /* the screen is laid out on a 1080-unit-wide canvas */
    const char* keys[3] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    const char* guesses[2] = {"SLATE", "CRONE"};
    Label keyLabels[26], tileLabels[10], title, coins, level, enter, erase;
    int k = 0;
    for (int row = 0; row < 3; ++row)
        for (const char* p = keys[row]; *p; ++p) {
            char s[2] = {*p, 0};
            keyLabels[k++] = make_label(r, small, s);
        }
    for (int i = 0; i < 10; ++i) {
        char s[2] = {guesses[i / 5][i % 5], 0};
        tileLabels[i] = make_label(r, big, s);
    }
    title = make_label(r, big, "Daily");
    coins = make_label(r, small, "250");
    level = make_label(r, small, "Day 73");
    enter = make_label(r, small, "ENTER");
    erase = make_label(r, small, "DEL");

    const SDL_Color ink = {33, 33, 41, 255}, white = {255, 255, 255, 255}, surface = {255, 255, 255, 255};
    const SDL_Color marks[3] = {{83, 141, 78, 255}, {201, 180, 88, 255}, {120, 124, 126, 255}};
    const SDL_Color key = {211, 214, 218, 255}, empty = {255, 255, 255, 230};
    for (int f = 0; f < frames; ++f) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        /* The sky: a light vertical gradient, one line per pixel row. */
        for (int y = 0; y < H; ++y) {
            const float t = (float)y / H;
            SDL_SetRenderDrawColor(r, (Uint8)(243 - 26 * t), (Uint8)(245 - 20 * t), (Uint8)(251 - 11 * t), 255);
            SDL_RenderDrawLine(r, 0, y, W - 1, y);
        }
        fill_rounded(r, (int)(30 * u), (int)(30 * u), (int)(1020 * u), (int)(170 * u), (int)(36 * u), surface);
        draw_label(r, &title, ink, W / 2, (int)(115 * u));
        draw_label(r, &coins, ink, (int)(900 * u), (int)(115 * u));
        draw_label(r, &level, ink, (int)(170 * u), (int)(115 * u));

        const int tile = (int)(150 * u), gap = (int)(14 * u);
        const int gx = (W - (5 * tile + 4 * gap)) / 2, gy = (int)(290 * u);
        for (int row = 0; row < 6; ++row)
            for (int col = 0; col < 5; ++col) {
                const int x = gx + col * (tile + gap), y = gy + row * (tile + gap);
                if (row < 2) {
                    fill_rounded(r, x, y, tile, tile, (int)(18 * u), marks[(row * 5 + col) % 3]);
                    draw_label(r, &tileLabels[row * 5 + col], white, x + tile / 2, y + tile / 2);
                } else {
                    fill_rounded(r, x, y, tile, tile, (int)(18 * u), empty);
                }
            }

        const int kw = (int)(96 * u), kh = (int)(140 * u), kg = (int)(10 * u);
        int ky = H - (int)(200 * u) - 3 * kh - 2 * kg;
        k = 0;
        for (int row = 0; row < 3; ++row, ky += kh + kg) {
            int count = (int)strlen(keys[row]);
            int extra = row == 2 ? 2 * (kw + kg) + kw / 2 : 0;
            int x = (W - (count * kw + (count - 1) * kg + extra)) / 2;
            if (row == 2) {
                fill_rounded(r, x, ky, kw + kw / 2 + kg, kh, (int)(14 * u), key);
                draw_label(r, &enter, ink, x + (kw + kw / 2 + kg) / 2, ky + kh / 2);
                x += kw + kw / 2 + 2 * kg;
            }
            for (int i = 0; i < count; ++i, x += kw + kg) {
                fill_rounded(r, x, ky, kw, kh, (int)(14 * u), key);
                draw_label(r, &keyLabels[k++], ink, x + kw / 2, ky + kh / 2);
            }
            if (row == 2) {
                fill_rounded(r, x, ky, kw + kw / 2, kh, (int)(14 * u), key);
                draw_label(r, &erase, ink, x + (kw + kw / 2) / 2, ky + kh / 2);
            }
        }
        SDL_RenderPresent(r);
    }

    TTF_CloseFont(big);
    TTF_CloseFont(small);
    TTF_Quit();
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
