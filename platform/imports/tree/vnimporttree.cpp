#include "imports/tree/vnimporttree.h"

void vnImportTreeDialog::close(bool keepChoice)
{
    done(keepChoice ? QDialog::Accepted : QDialog::Rejected);
}
