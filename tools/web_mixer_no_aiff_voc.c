/* The web build's SDL_mixer reads no AIFF or VOC file: the game's sounds are all Ogg Vorbis. tools/web_deps.sh puts
 * these in the mixer's library in place of its two readers of those formats, which its chunk loader links: such a
 * file would fail to load as unsupported, and tools/web.sh refuses a build with a sound that is not Ogg Vorbis. */
#include <SDL.h>

/* What a sound reader fills in of the sound it read: its rate, channels and sample format. */
typedef SDL_AudioSpec SoundFormat;

SoundFormat* Mix_LoadAIFF_RW(SDL_RWops* src, int freesrc, SoundFormat* format, Uint8** audio_buf, Uint32* audio_len);
SoundFormat* Mix_LoadVOC_RW(SDL_RWops* src, int freesrc, SoundFormat* format, Uint8** audio_buf, Uint32* audio_len);

static SoundFormat* Refuse(SDL_RWops* src, int freesrc) {
    if (src && freesrc) SDL_RWclose(src);
    SDL_Unsupported();
    return NULL;
}

SoundFormat* Mix_LoadAIFF_RW(SDL_RWops* src, int freesrc, SoundFormat* format, Uint8** audio_buf, Uint32* audio_len) {
    (void)format, (void)audio_buf, (void)audio_len;
    return Refuse(src, freesrc);
}

SoundFormat* Mix_LoadVOC_RW(SDL_RWops* src, int freesrc, SoundFormat* format, Uint8** audio_buf, Uint32* audio_len) {
    (void)format, (void)audio_buf, (void)audio_len;
    return Refuse(src, freesrc);
}
