/* The web build's SDL reads no WAV file: the game's sounds are all Ogg Vorbis, which SDL_mixer decodes itself, yet
 * its chunk loader links SDL's WAV reader with all of its codecs. tools/web_deps.sh puts these in SDL's library in
 * place of that reader: a WAV file would fail to load as unsupported, and tools/web.sh refuses a build with a sound
 * that is not Ogg Vorbis. */
#include <SDL.h>

/* What a sound reader fills in of the sound it read: its rate, channels and sample format. */
typedef SDL_AudioSpec SoundFormat;

SoundFormat* SDL_LoadWAV_RW(SDL_RWops* src, int freesrc, SoundFormat* format, Uint8** audio_buf, Uint32* audio_len) {
    (void)format, (void)audio_buf, (void)audio_len;
    if (src && freesrc) SDL_RWclose(src);
    SDL_Unsupported();
    return NULL;
}

void SDL_FreeWAV(Uint8* audio_buf) { SDL_free(audio_buf); }
