// The SDL2 backend of the engine.
