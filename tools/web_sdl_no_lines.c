/* The web build's SDL draws no lines and no points: the game draws its shapes from filled rectangles, textures and
 * triangles and never asks a renderer for a line or a point, yet SDL's software renderer links its line and point
 * drawing for every pixel format (some fifty kilobytes of the program). tools/web_deps.sh puts these in SDL's
 * library in place of that drawing; a line or a point asked of the software renderer fails as unsupported, and
 * tools/web.sh refuses a build whose game code asks for one. */
#include <SDL.h>

int SDL_DrawLine(SDL_Surface* dst, int x1, int y1, int x2, int y2, Uint32 color);
int SDL_DrawLines(SDL_Surface* dst, const SDL_Point* points, int count, Uint32 color);
int SDL_DrawPoint(SDL_Surface* dst, int x, int y, Uint32 color);
int SDL_DrawPoints(SDL_Surface* dst, const SDL_Point* points, int count, Uint32 color);
int SDL_BlendLine(SDL_Surface* dst, int x1, int y1, int x2, int y2, SDL_BlendMode blendMode, Uint8 r, Uint8 g, Uint8 b,
                  Uint8 a);
int SDL_BlendLines(SDL_Surface* dst, const SDL_Point* points, int count, SDL_BlendMode blendMode, Uint8 r, Uint8 g,
                   Uint8 b, Uint8 a);
int SDL_BlendPoint(SDL_Surface* dst, int x, int y, SDL_BlendMode blendMode, Uint8 r, Uint8 g, Uint8 b, Uint8 a);
int SDL_BlendPoints(SDL_Surface* dst, const SDL_Point* points, int count, SDL_BlendMode blendMode, Uint8 r, Uint8 g,
                    Uint8 b, Uint8 a);

int SDL_DrawLine(SDL_Surface* dst, int x1, int y1, int x2, int y2, Uint32 color) {
    (void)dst, (void)x1, (void)y1, (void)x2, (void)y2, (void)color;
    return SDL_Unsupported();
}

int SDL_DrawLines(SDL_Surface* dst, const SDL_Point* points, int count, Uint32 color) {
    (void)dst, (void)points, (void)count, (void)color;
    return SDL_Unsupported();
}

int SDL_DrawPoint(SDL_Surface* dst, int x, int y, Uint32 color) {
    (void)dst, (void)x, (void)y, (void)color;
    return SDL_Unsupported();
}

int SDL_DrawPoints(SDL_Surface* dst, const SDL_Point* points, int count, Uint32 color) {
    (void)dst, (void)points, (void)count, (void)color;
    return SDL_Unsupported();
}

int SDL_BlendLine(SDL_Surface* dst, int x1, int y1, int x2, int y2, SDL_BlendMode blendMode, Uint8 r, Uint8 g, Uint8 b,
                  Uint8 a) {
    (void)dst, (void)x1, (void)y1, (void)x2, (void)y2, (void)blendMode, (void)r, (void)g, (void)b, (void)a;
    return SDL_Unsupported();
}

int SDL_BlendLines(SDL_Surface* dst, const SDL_Point* points, int count, SDL_BlendMode blendMode, Uint8 r, Uint8 g,
                   Uint8 b, Uint8 a) {
    (void)dst, (void)points, (void)count, (void)blendMode, (void)r, (void)g, (void)b, (void)a;
    return SDL_Unsupported();
}

int SDL_BlendPoint(SDL_Surface* dst, int x, int y, SDL_BlendMode blendMode, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    (void)dst, (void)x, (void)y, (void)blendMode, (void)r, (void)g, (void)b, (void)a;
    return SDL_Unsupported();
}

int SDL_BlendPoints(SDL_Surface* dst, const SDL_Point* points, int count, SDL_BlendMode blendMode, Uint8 r, Uint8 g,
                    Uint8 b, Uint8 a) {
    (void)dst, (void)points, (void)count, (void)blendMode, (void)r, (void)g, (void)b, (void)a;
    return SDL_Unsupported();
}
