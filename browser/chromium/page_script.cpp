/*
 * Builds the JavaScript source that reads a document into a JSON snapshot and later reads, writes
 * or forgets the elements behind it; nothing here runs that source. ReadDocument carries the
 * prelude, which installs globalThis.__navmark in a world once and hands back the existing object
 * after that. The expressions for elements, values and frames use that object without installing
 * it, so a document must have been read in the same world first. What they share lives in the
 * script: a map from document key to its kept elements and frames, whose positions are the numbers
 * passed here.
 */
#include "browser/chromium/page_script.h"

#include "com/item_rules.h"

#include <nlohmann/json.hpp>

namespace NavmarkChromium::PageScript {

namespace {

// Defines globalThis.__navmark once per world and yields it. Elements are kept per document
// key, so that later reads and writes reach the very element that the model describes.
constexpr std::string_view kPreludeStart = R"js((() => {
if (globalThis.__navmark) return globalThis.__navmark;
const docs = new Map();
const html = 'http://www.w3.org/1999/xhtml';
const blank = /^[ \t\n\f\r]*$/;
const rules = )js";
// Then the item rules, then:
constexpr std::string_view kPreludeEnd = R"js(;
const well = (s) => (s == null ? null : String(s).toWellFormed());
// The browser's inner text, line breaks as CR LF; none when it is white space only.
const text = (el) => {
  const s = el.innerText;
  if (s == null || blank.test(s)) return null;
  return well(s).replace(/\r\n|\r|\n/g, '\r\n');
};
const attribute = (el, name) => well(el.getAttribute(name));
// An input's value now (well-formed), and its value as the browser cleans it by its type (the
// modelled browser reads the types it does not know as text): null while it has neither a
// value attribute nor a value of its own. The value is read once: each read cleans it again.
const values = (el) => {
  const v = el.value;
  const now = well(v);
  return [el.hasAttribute('value') || v !== '' ? now : null, now];
};
// A form control's states: checked 1, disabled 2, required 4.
const flags = (el) => (el.checked ? 1 : 0) | (el.disabled ? 2 : 0) | (el.required ? 4 : 0);
// An element as an array: [number, tag, foreign (1) or not (0), then by tag: A and AREA the
// address; INPUT the type, value and alt text, then name, states and value now; SELECT its
// options, type, name and states; OPTION the text and whether it is selected; TEXTAREA its
// value, name and states; BUTTON its type, value, name, states and rendered text; EMBED, OBJECT and APPLET
// the name]; nulls at the end are left out. Arrays
// keep the snapshot small. A select's options go into listed (when given) with their numbers.
const describe = (entry, el, listed) => {
  const t = well(el.tagName).toUpperCase();
  const m = [entry.elements.push(el) - 1, t, 0];
  if (el.namespaceURI !== html) { m[2] = 1; return m; }
  switch (t) {
    case 'A': case 'AREA': m.push(el.hasAttribute('href') ? well(el.href) : null); break;
    case 'INPUT': {
      const [v, now] = values(el);
      m.push(String(el.type).toLowerCase(), v, attribute(el, 'alt'), attribute(el, 'name'),
        flags(el), now);
      break;
    }
    case 'SELECT':
      m.push(Array.from(el.options, (o) => {
        const d = describe(entry, o);
        listed?.set(o, d[0]);
        return d;
      }), well(el.type), attribute(el, 'name'), flags(el));
      break;
    case 'TEXTAREA': m.push(well(el.value), attribute(el, 'name'), flags(el)); break;
    case 'BUTTON':
      m.push(well(el.type), attribute(el, 'value'), attribute(el, 'name'), flags(el), text(el));
      break;
    case 'OPTION': m.push(well(el.text), el.selected); break;
    case 'EMBED': case 'OBJECT': case 'APPLET': m.push(attribute(el, 'name')); break;
  }
  while (m.length > 3 && m[m.length - 1] === null) m.pop();
  return m;
};
// Every element inside el in tree order; an option that its select's list described already
// is given by its number alone.
const inside = (entry, el) => {
  const listed = new Map();
  return Array.from(el.getElementsByTagName('*'), (e) => listed.get(e) ?? describe(entry, e, listed));
};
const element = (key, id) => docs.get(key)?.elements[id] ?? null;
const write = (key, id, v) => {
  const el = element(key, id);
  if (!el || !el.isConnected || !('value' in el)) throw new Error('the field is gone from the page');
  el.value = v;
};
// The document's links, forms, embeds, applets and objects, and frames, each list what its own
// collection holds, in tree order: links the HTML a and area elements with an href attribute
// of no namespace (document.links), forms and embeds the HTML ones (document.forms,
// document.embeds); applets and objects, and frames, what the selectors 'applet, object' and
// 'frame, iframe' match (names equal to those up to ASCII case). On a large document (more
// than onePassLinks links) one query over all the tag names finds them: each collection's own
// pass over the tree misses the cache again there, some 12 ms a pass at 100 000 elements. On
// a smaller one the collections' own passes are quicker than the query's matching.
const onePassLinks = 4000;
const gather = (doc) => {
  const links = doc.links;
  if (links.length <= onePassLinks) {
    return { links: Array.from(links), forms: Array.from(doc.forms),
      embeds: Array.from(doc.embeds), applets: Array.from(doc.querySelectorAll('applet, object')),
      frames: Array.from(doc.querySelectorAll('frame, iframe')) };
  }
  const g = { links: [], forms: [], embeds: [], applets: [], frames: [] };
  for (const el of doc.querySelectorAll('a, area, form, embed, applet, object, frame, iframe')) {
    const n = el.localName;
    if (el.namespaceURI === html) {
      if (n === 'a' || n === 'area') {
        if (el.hasAttributeNS(null, 'href')) g.links.push(el);
        continue;
      }
      if (n === 'form') { g.forms.push(el); continue; }
      if (n === 'embed') { g.embeds.push(el); continue; }
    }
    const lower = n.replace(/[A-Z]+/g, (s) => s.toLowerCase());
    if (lower === 'applet' || lower === 'object') g.applets.push(el);
    else if (lower === 'frame' || lower === 'iframe') g.frames.push(el);
  }
  return g;
};
const read = (doc, key) => {
  if (!doc) return null;
  const entry = { elements: [], frames: [] };
  docs.set(key, entry);
  const d = (el) => describe(entry, el);
  const g = gather(doc);
  return {
    u: well(doc.URL),
    c: well(doc.characterSet),
    b: doc.body ? d(doc.body) : null,
    // A link with its rendered text: [element, text].
    l: g.links.map((el) => [d(el), text(el)]),
    f: g.forms.map((form) => {
      // A form with every element inside: [element, elements].
      return [d(form), inside(entry, form)]; }),
    e: g.embeds.map((el) => d(el)),
    p: g.applets.map((el) => d(el)),
    r: g.frames.map((el) => {
      entry.frames.push(el);
      const inner = el.contentDocument;
      return inner ? { a: true, u: well(inner.URL) } : { a: false, u: well(el.src) };
    }),
  };
};
return (globalThis.__navmark = {
  read,
  text: (key, id) => { const el = element(key, id); return el ? text(el) : undefined; },
  all: (key, id) => {
    const el = element(key, id);
    return el ? inside(docs.get(key), el) : undefined;
  },
  // Writes [id, value] entries in order; each one that fails goes to fail, and the rest go on.
  writes: (key, entries, fail) => {
    for (const [id, v] of entries) {
      try { write(key, id, v); } catch (e) { fail(e); }
    }
    return true;
  },
  frame: (key, i) => docs.get(key)?.frames[i]?.contentDocument ?? null,
  frameElement: (key, i) => docs.get(key)?.frames[i] ?? null,
  forget: (key) => { docs.delete(key); return true; },
});
})())js";

// The first part ends in an open assignment to rules and the last begins with its semicolon, so
// the table between them has to be one JavaScript expression. The text is joined at the first call
// and reused.
const std::string& Prelude() {
    static const std::string strPrelude =
        std::string(kPreludeStart) + NavmarkItems::ScriptRuleTable() + std::string(kPreludeEnd);
    return strPrelude;
}

// Turns text(3, 17) into JSON.stringify(globalThis.__navmark.text(3, 17)). For an element number
// it does not know the method yields undefined, and so does JSON.stringify;
// PageSession::EvaluateText then returns an empty optional.
std::string Call(std::string_view strBody) {
    std::string str = "JSON.stringify(globalThis.__navmark.";
    str.append(strBody);
    str.append(")");
    return str;
}

} // namespace

// A JSON string is also a JavaScript literal: quotes, backslashes and control characters are
// escaped, so the text cannot end the literal early. Without the replace handler, dump would throw
// on ill-formed UTF-8.
std::string Quoted(std::string_view strUtf8) {
    return nlohmann::json(std::string(strUtf8))
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Frame 0 of the document under key 1, kept under key 2, becomes nm.read(nm.frame(1, 0), 2). A
// frame whose document cannot be reached gives null and leaves the map as it was. Otherwise a new
// entry replaces the one under nKey, and element numbers from an earlier read under that key no
// longer hold.
std::string ReadDocument(const DocumentLocator& locator, std::int64_t nKey) {
    std::string str = "(() => { const nm = ";
    str.append(Prelude());
    str.append("; return JSON.stringify(nm.read(");
    // The frame is looked up in the list that the parent's read filled, so the parent must still
    // be kept in this world.
    if (locator.bInFrame) {
        str += "nm.frame(" + std::to_string(locator.nParentKey) + ", " +
               std::to_string(locator.nFrame) + ")";
    } else {
        str += "document";
    }
    str += ", " + std::to_string(nKey) + ")); })()";
    return str;
}

// An element with only white space gives the JSON text null, an unknown key or number gives no
// text. PageSession::Evaluate turns both into null; EvaluateText keeps them apart.
std::string ReadInnerText(std::int64_t nKey, std::int64_t nId) {
    return Call("text(" + std::to_string(nKey) + ", " + std::to_string(nId) + ")");
}

// The elements are described anew and appended to those kept, so one that was read before gets a
// second number, and both numbers reach it. The list grows until the key is forgotten or read
// again.
std::string ReadAll(std::int64_t nKey, std::int64_t nId) {
    return Call("all(" + std::to_string(nKey) + ", " + std::to_string(nId) + ")");
}

// Both strings are pasted in unchanged, so values must already be literals, as Quoted makes them.
// Key 3 with the entry [5, "a"] and the handler f gives globalThis.__navmark.writes(3, [[5, "a"]],
// f). Without entries nothing is written.
std::string WriteValues(std::int64_t nKey, std::string_view strEntries,
                        std::string_view strFailHandler) {
    std::string str = "globalThis.__navmark.writes(" + std::to_string(nKey) + ", [";
    str.append(strEntries);
    str.append("], ");
    str.append(strFailHandler);
    str.append(")");
    return str;
}

// Not wrapped in JSON.stringify, because PageSession::IdentifyFrame needs a handle on the element
// itself. An unknown key or number gives null, which has no handle, and IdentifyFrame throws.
std::string FrameElement(std::int64_t nKey, std::size_t nFrame) {
    return "globalThis.__navmark.frameElement(" + std::to_string(nKey) + ", " +
           std::to_string(nFrame) + ")";
}

// The map keeps elements alive even after the page has dropped them. After this call, reads under
// the key give nothing and writes to it go to the fail handler.
std::string Forget(std::int64_t nKey) {
    return Call("forget(" + std::to_string(nKey) + ")");
}

// Needs no prelude, so no document has to be read first. The assignment yields the assigned
// string, so the answer is JSON text.
std::string SetStatusText(std::string_view strUtf8Text) {
    return "JSON.stringify(window.status = " + Quoted(strUtf8Text) + ")";
}

} // namespace NavmarkChromium::PageScript
