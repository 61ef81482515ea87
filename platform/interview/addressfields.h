#pragma once

class DatenBase;

namespace AddressFields {

// The taxpayer's address as the form's parts hold it, written into the
// derived fields that join them: the house number with its suffix and the
// street with number, suffix and address addition (the member exchange
// sends the latter). Marks nothing as changed.
void writeDerived(DatenBase* root);

} // namespace AddressFields
