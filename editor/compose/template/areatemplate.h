// The template step as compose runs it for an area: the area's template
// file, found in the data directory when its name is relative, with the
// configured path substitutions applied to it and to the names of
// "@include" and "@random" lines.
#pragma once

#include <string>
#include <string_view>

#include "editor/compose/template/template.h"
#include "editor/config/area.h"

// A file name of a template: path substitutions applied; a relative name
// is taken in the data directory.
std::string templatePath(std::string_view name);

// Runs the area's template (read anew, from its first line, on every call).
// When the file cannot be read, language text 264 is shown and the
// built-in template is used.
TemplateResult runAreaTemplate(const AreaRecord& area, TemplateInput in);
