#include "interview/anlageinhalt.h"

#include "core/print/anlage.h"

namespace {

// The page number of an attachment within its own contents.
constexpr int kSeite = 1;

} // namespace

AnlageInhalt::AnlageInhalt(const Anlage& anlage)
    : m_page(kSeite, FormularSeitenTabelle::Overview, BesitzerType(anlage.besitzer()))
{
    m_title = anlage.printString().title().isEmpty() ? anlage.titel(1) : anlage.printString().title();
    m_headLines = anlage.printString().headerLines();
    FormDocumentForm form;
    form.title = anlage.titel(0);
    form.html = anlage.printString().toHtml();
    m_page.setContent(form);
}
