// Player names as others see them. A name is stored in NFC; it may not hold characters a
// reader cannot see (format characters, default-ignorable ones, lone surrogates) or be
// made of blanks alone; and two names that look alike share one key, the confusable
// skeleton of Unicode's TR 39 (with the mapping of Unicode's confusables.txt, npm
// `unhomoglyph`) of the case-folded name, so that only one of them can exist.
'use strict';

const unhomoglyph = require('unhomoglyph');

// Emoji may carry a variation selector (U+FE0E, U+FE0F) and join with U+200D; these are
// the only invisible characters a name may hold, and only there.
const EMOJI_JOINERS = /(?<=\p{Extended_Pictographic}\uFE0F?)\u200D(?=\p{Extended_Pictographic})|(?<=\p{Emoji})[\uFE0E\uFE0F]/gu;
// Format characters (zero-width spaces and joiners, bidi controls, the BOM, tags, ...)
// and the default-ignorable ones (fillers, variation selectors, ...).
const INVISIBLE = /[\p{Cf}\p{Default_Ignorable_Code_Point}]/u;
// Something a reader sees: a letter, digit, mark, punctuation or symbol, other than a blank
// such as U+2800 BRAILLE PATTERN BLANK.
const VISIBLE = /[\p{L}\p{N}\p{P}\p{S}](?<!\u2800)/u;

// The problem with a name as a sentence, or null.
function nameProblem(name) {
  if (!name.isWellFormed()) return 'username must not hold lone surrogates';
  if (INVISIBLE.test(name.replace(EMOJI_JOINERS, ''))) return 'username must not hold invisible or format characters';
  if (!VISIBLE.test(name)) return 'username must hold a visible character';
  return null;
}

// The key two names share when a player cannot tell them apart.
function nameKey(name) {
  const folded = name.normalize('NFKC').toLowerCase();
  return unhomoglyph(folded.normalize('NFD')).normalize('NFD');
}

module.exports = { nameProblem, nameKey };
