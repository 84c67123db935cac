// Writes the chat page's language table (build step, see src/WebPage/CMakeLists.txt): for each language
// named on the command line, its aliases and the languages it highlights parts of its text with, read
// from the highlighter itself, so the page can register a language when a code block first needs it.
// Usage: node language-table.cjs <output.js> <language>...
const fs = require('fs');
const hljs = require('highlight.js/lib/core');

// The languages a grammar hands parts of its text to, wherever they sit in its modes.
function subLanguages(grammar) {
  const found = new Set();
  const seen = new Set();
  const walk = (value) => {
    if (!value || typeof value !== 'object' || value instanceof RegExp || seen.has(value)) return;
    seen.add(value);
    if (typeof value.subLanguage === 'string') found.add(value.subLanguage);
    else if (Array.isArray(value.subLanguage)) value.subLanguage.forEach((name) => found.add(name));
    for (const key of Object.keys(value)) walk(value[key]);
  };
  walk(grammar);
  return [...found].sort();
}

const [output, ...names] = process.argv.slice(2);
const table = {};
for (const name of names) {
  const grammar = require(`highlight.js/lib/languages/${name}`)(hljs);
  table[name] = {
    aliases: (grammar.aliases || []).map((alias) => alias.toLowerCase()),
    uses: subLanguages(grammar),
  };
}
fs.writeFileSync(output, `export const LANGUAGE_TABLE = ${JSON.stringify(table)};\n`);
