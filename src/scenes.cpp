// The game's scene registry (filled in as scenes arrive).
