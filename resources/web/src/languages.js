// The highlighter with the library's common set of languages, registered when first needed rather than
// as the page loads: registering a language runs its grammar's definition, and all of them together were
// about half of the page's script time before it could ask for its state. The page's warm-up registers
// them a few at a time once it has asked; a highlight before then registers the rest at once.
import hljs from 'highlight.js/lib/core';
import xml from 'highlight.js/lib/languages/xml';
import bash from 'highlight.js/lib/languages/bash';
import c from 'highlight.js/lib/languages/c';
import cpp from 'highlight.js/lib/languages/cpp';
import csharp from 'highlight.js/lib/languages/csharp';
import css from 'highlight.js/lib/languages/css';
import markdown from 'highlight.js/lib/languages/markdown';
import diff from 'highlight.js/lib/languages/diff';
import ruby from 'highlight.js/lib/languages/ruby';
import go from 'highlight.js/lib/languages/go';
import graphql from 'highlight.js/lib/languages/graphql';
import ini from 'highlight.js/lib/languages/ini';
import java from 'highlight.js/lib/languages/java';
import javascript from 'highlight.js/lib/languages/javascript';
import json from 'highlight.js/lib/languages/json';
import kotlin from 'highlight.js/lib/languages/kotlin';
import less from 'highlight.js/lib/languages/less';
import lua from 'highlight.js/lib/languages/lua';
import makefile from 'highlight.js/lib/languages/makefile';
import perl from 'highlight.js/lib/languages/perl';
import objectivec from 'highlight.js/lib/languages/objectivec';
import php from 'highlight.js/lib/languages/php';
import phpTemplate from 'highlight.js/lib/languages/php-template';
import plaintext from 'highlight.js/lib/languages/plaintext';
import python from 'highlight.js/lib/languages/python';
import pythonRepl from 'highlight.js/lib/languages/python-repl';
import r from 'highlight.js/lib/languages/r';
import rust from 'highlight.js/lib/languages/rust';
import scss from 'highlight.js/lib/languages/scss';
import shell from 'highlight.js/lib/languages/shell';
import sql from 'highlight.js/lib/languages/sql';
import swift from 'highlight.js/lib/languages/swift';
import yaml from 'highlight.js/lib/languages/yaml';
import typescript from 'highlight.js/lib/languages/typescript';
import vbnet from 'highlight.js/lib/languages/vbnet';
import wasm from 'highlight.js/lib/languages/wasm';

// In the library's own order, so aliases resolve as they did with its common bundle.
const LANGUAGES = [
  ['xml', xml], ['bash', bash], ['c', c], ['cpp', cpp], ['csharp', csharp], ['css', css],
  ['markdown', markdown], ['diff', diff], ['ruby', ruby], ['go', go], ['graphql', graphql], ['ini', ini],
  ['java', java], ['javascript', javascript], ['json', json], ['kotlin', kotlin], ['less', less],
  ['lua', lua], ['makefile', makefile], ['perl', perl], ['objectivec', objectivec], ['php', php],
  ['php-template', phpTemplate], ['plaintext', plaintext], ['python', python],
  ['python-repl', pythonRepl], ['r', r], ['rust', rust], ['scss', scss], ['shell', shell], ['sql', sql],
  ['swift', swift], ['yaml', yaml], ['typescript', typescript], ['vbnet', vbnet], ['wasm', wasm],
];
let registered = 0;

// Registers up to `count` more languages; returns whether any are left.
export function registerLanguages(count) {
  const end = Math.min(LANGUAGES.length, registered + count);
  for (; registered < end; registered++) hljs.registerLanguage(...LANGUAGES[registered]);
  return registered < LANGUAGES.length;
}

// The highlighter with every language registered.
export function highlighter() {
  if (registered < LANGUAGES.length) registerLanguages(LANGUAGES.length);
  return hljs;
}
