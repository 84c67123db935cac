// The highlighter with the library's common set of languages, each registered when a code block first
// needs it: registering a language runs its grammar's definition, and all of them together were about half
// of the page's script time before it could ask for its state, and 2.7 MiB of the page once registered.
// Which name or alias is which language, and which other languages a grammar hands parts of its text to,
// come from the table the build reads from the library (`LANGUAGE_TABLE`, tools/language-table.cjs).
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

// In the library's own order: an alias two languages claim is the later one's, as in its common bundle.
const GRAMMARS = new Map([
  ['xml', xml], ['bash', bash], ['c', c], ['cpp', cpp], ['csharp', csharp], ['css', css],
  ['markdown', markdown], ['diff', diff], ['ruby', ruby], ['go', go], ['graphql', graphql], ['ini', ini],
  ['java', java], ['javascript', javascript], ['json', json], ['kotlin', kotlin], ['less', less],
  ['lua', lua], ['makefile', makefile], ['perl', perl], ['objectivec', objectivec], ['php', php],
  ['php-template', phpTemplate], ['plaintext', plaintext], ['python', python],
  ['python-repl', pythonRepl], ['r', r], ['rust', rust], ['scss', scss], ['shell', shell], ['sql', sql],
  ['swift', swift], ['yaml', yaml], ['typescript', typescript], ['vbnet', vbnet], ['wasm', wasm],
]);

// Every name and alias, to the language's name; a name is never another language's alias.
const NAMES = new Map();
for (const name of GRAMMARS.keys()) {
  for (const alias of LANGUAGE_TABLE[name].aliases) NAMES.set(alias, name);
}
for (const name of GRAMMARS.keys()) NAMES.set(name, name);

const registered = new Set();

// Registers the language and those it hands parts of its text to (the others of those are not in the set,
// and their parts stay plain, as with the library's common bundle).
function register(name) {
  if (registered.has(name) || !GRAMMARS.has(name)) return;
  registered.add(name);
  hljs.registerLanguage(name, GRAMMARS.get(name));
  for (const used of LANGUAGE_TABLE[name].uses) register(NAMES.get(used) || used);
}

// `code` highlighted as `lang` (a name or an alias), as markup; null for a language not in the set.
export function highlightAs(code, lang) {
  const name = NAMES.get(lang);
  if (!name) return null;
  register(name);
  return hljs.highlight(code, { language: name, ignoreIllegals: true }).value;
}
