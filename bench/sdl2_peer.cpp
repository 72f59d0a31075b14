// SPDX-License-Identifier: MIT
// A peer doing the program's job with SDL2 and a software window surface: every 1 ms it
// composes the frame into the window's surface and updates the window; a key shows on the
// next tick, as in the program.
// Window title "SDL2Peer".

#include "peer_scene.h"

#include <SDL.h>

#include <cstdio>
#include <libgen.h>
#include <string>

int main(int, char* argv[])
{
    std::string self = argv[0];
    PeerScene scene(dirname(self.data()));
    if (!scene.valid() || SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "sdl2_peer: %s\n", scene.valid() ? SDL_GetError() : "no pictures");
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("SDL2Peer", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          PeerScene::kWidth, PeerScene::kHeight, 0);
    SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    if (surface == nullptr || surface->format->BytesPerPixel != 4) {
        std::fprintf(stderr, "sdl2_peer: %s\n", SDL_GetError());
        return 1;
    }
    Uint64 next = SDL_GetTicks64();
    for (bool running = true; running;) {
        SDL_Event event;
        const Uint64 now = SDL_GetTicks64();
        const int wait = now >= next ? 0 : static_cast<int>(next - now);
        if (SDL_WaitEventTimeout(&event, wait) != 0) {
            do {
                if (event.type == SDL_QUIT) {
                    running = false;
                } else if (event.type == SDL_KEYDOWN) {
                    switch (event.key.keysym.sym) {
                    case SDLK_LEFT: scene.press(PeerScene::kLeft); break;
                    case SDLK_RIGHT: scene.press(PeerScene::kRight); break;
                    case SDLK_UP: scene.press(PeerScene::kUp); break;
                    case SDLK_DOWN: scene.press(PeerScene::kDown); break;
                    default: break;
                    }
                }
            } while (SDL_PollEvent(&event) != 0);
        }
        if (SDL_GetTicks64() >= next) {
            SDL_LockSurface(surface);
            scene.compose(static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4);
            SDL_UnlockSurface(surface);
            SDL_UpdateWindowSurface(window);
            next = SDL_GetTicks64() + 1;
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
