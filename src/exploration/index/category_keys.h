#pragma once
// The category keys under which a tag's count is filed in the category index.

#include <string>
#include <string_view>
#include <vector>

namespace vd {

// The keys that count for a tag of category `categorie` (the text after the last "_" of its l= value)
// and inflection code `code_x`, in the order they are produced, each as many times as its frequency
// grows by the tag's count:
// - for each prefix P of the category, from the whole category down to the empty prefix, and each
//   b from 0 to the length n of the code, c from 1 to 2: P followed by the c characters of the code
//   from its b-th (fewer when it ends first) when b is 1 to 3 and (c is 1 or b is 1); P when b is 4 or
//   more, and then the pass over b ends; P in every other case;
// - then, for the categories SM and SF with the code p or s, the gender in lower case and the code
//   ("mp", "fs") once.
// Empty keys do not count, nor, for the category V, the single letters p, s, m, f, y and x.
void category_keys(std::string_view categorie, std::string_view code_x, std::vector<std::string>& out);

}  // namespace vd
