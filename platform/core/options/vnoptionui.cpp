#include "core/options/vnoptionui.h"

#include <iterator>

namespace {

const vnOptionUI questionOptions[] = {
    // The start page's "remove from the list" of a recent file.
    {"", "BackstageLoescheZuletztVerwendet", "Frage",
     "Möchten Sie die Datei aus der Liste der zuletzt verwendeten Dateien entfernen? Die Datei selbst bleibt "
     "erhalten."},
};

} // namespace

vnOptionUI::vnOptionUI(const char* section, const char* key, const char* title, const char* question)
    : m_section(QString::fromUtf8(section)), m_key(QString::fromUtf8(key)), m_title(QString::fromUtf8(title)),
      m_question(QString::fromUtf8(question))
{
}

const vnOptionUI* vnOptionUI::find(const QString& key, const QString& section)
{
    for (const vnOptionUI& option : questionOptions) {
        if (option.m_key == key && option.m_section == section)
            return &option;
    }
    return nullptr;
}

const vnOptionUI* vnOptionUI::begin()
{
    return std::begin(questionOptions);
}

const vnOptionUI* vnOptionUI::end()
{
    return std::end(questionOptions);
}
