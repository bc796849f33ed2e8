// Decoding that would otherwise fall into a busy frame, done in a frame that drew nothing:
// in a browser the game has one thread, and a sound or a picture decoded when it is first
// played or shown costs that frame tens of milliseconds (the first spin's sound and blurred
// reels, a celebration's pictures).
#pragma once

namespace fg {

class Engine;

// Decodes one sound the game will play, or else one picture its scene holds hidden; false
// when nothing was left to decode.
bool decode_one_ahead(Engine& engine);

} // namespace fg
