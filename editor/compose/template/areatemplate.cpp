/*
 * Resolves template file names and runs an area's template. The area's template name, which is
 * empty when the area has no settings, is resolved, read and expanded. When reading fails, a
 * message is shown and the built-in template is expanded instead.
 */
#include "editor/compose/template/areatemplate.h"

#include "common/pathres.h"
#include "editor/config/baseoptions.h"
#include "editor/config/settings.h"
#include "editor/tui/language.h"
#include "editor/tui/msgbox.h"

namespace {
constexpr int kTextNoTemplate = 264;
}  // namespace

std::string templatePath(std::string_view name) {
  std::string path = translatePath(std::string(name), baseOptions());
  // An empty name, or one starting with a slash or backslash, is returned as it is. Any other name
  // is joined to the data directory.
  if (path.empty() || path.front() == '/' || path.front() == '\\') return path;
  return joinPath(config().dataDir, path);
}

TemplateResult runAreaTemplate(const AreaRecord& area, TemplateInput in) {
  TemplateEnv env;
  // Names given inside the template are resolved the same way as the template file itself.
  env.preparePath = [](std::string_view name) { return templatePath(name); };
  const std::string file = area.settings ? area.settings->templateFile : std::string();
  if (const auto lines = readTemplateFile(templatePath(file))) return expandTemplate(*lines, std::move(in), env);
  tui::messageBox(text(kTextNoTemplate));
  return expandTemplate(builtInTemplate(), std::move(in), env);
}
