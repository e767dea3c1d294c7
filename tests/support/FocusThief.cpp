// Takes the input focus away from the game's window, as a player switching to another program does:
// opens a small window of its own on the same display, focuses it, keeps it a moment and closes it.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    int milliseconds = argc > 1 ? std::atoi(argv[1]) : 1500;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "focus thief: cannot start SDL video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("focus thief", 0, 0, 64, 64, SDL_WINDOW_SHOWN);
    if (!window) {
        std::fprintf(stderr, "focus thief: cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    const Uint32 end = SDL_GetTicks() + Uint32(milliseconds);
    while (SDL_GetTicks() < end) {
        SDL_RaiseWindow(window);
        SDL_SetWindowInputFocus(window);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_Delay(50);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
