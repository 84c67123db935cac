// Addresses the page may use. Images from the web are fetched through the program's own scheme, so the
// program can cache and forward them; links leave the page only through the program.

const PAGE_SCHEME = 'orbel:';
const WEB_URL = /^https?:\/\//i;

// The address under which the page asks for an image: web images go through the page's scheme,
// names of the program's own resources stay relative to the page, anything else is refused.
export function pageImageUrl(value) {
  if (typeof value !== 'string' || value === '') return '';
  if (WEB_URL.test(value)) return PAGE_SCHEME + '//' + value.replace(WEB_URL, '');
  if (value.startsWith(PAGE_SCHEME + '//')) return value;
  if (/^[a-z][a-z0-9+.-]*:/i.test(value) || value.startsWith('//')) return '';
  return encodeURI(value.replace(/^\/+/, ''));
}

// Links the program may open outside the page.
export function isOpenableLink(value) {
  if (typeof value !== 'string') return false;
  try {
    const url = new URL(value);
    return url.protocol === 'http:' || url.protocol === 'https:' || url.protocol === 'mailto:';
  } catch (e) {
    return false;
  }
}
