/*
 * Supplies the window's page transfer: built in directly, or, when QUORVANE_TRANSFER_FILE is
 * defined, made by a factory looked up in the module beside the program. A failed lookup yields an
 * UnavailableTransfer whose message names the module file.
 */
#include "ui/window/loaded_transfer.h"

#include "net/unavailable_transfer.h"

#include <QDir>

#ifdef QUORVANE_TRANSFER_FILE
#include "core/program/module_entry.h"
#include "net/transfer_module.h"
#else
#include "net/direct_transfer.h"
#endif

namespace {

std::unique_ptr<PageTransfer> Unavailable(const QString& moduleFile)
{
    return std::make_unique<UnavailableTransfer>(
        QStringLiteral("Die Übertragung ist nicht verfügbar: das Modul %1 fehlt oder lässt sich "
                       "nicht laden. Bitte installieren Sie das Programm neu.")
            .arg(QDir::toNativeSeparators(moduleFile)));
}

} // namespace

#ifdef QUORVANE_TRANSFER_FILE

std::unique_ptr<PageTransfer> TransferFromModule(const QString& moduleFile)
{
    // A missing module or entry gives a null function, and a factory may return null; both end in
    // the unavailable transfer, never a null pointer.
    const auto create = reinterpret_cast<CreatePageTransferFunction>(
        ModuleEntry(moduleFile, kCreatePageTransferSymbol));
    PageTransfer* transfer = create ? create() : nullptr;
    if (!transfer)
        return Unavailable(moduleFile);
    return std::unique_ptr<PageTransfer>(transfer);
}

std::unique_ptr<PageTransfer> LoadedTransfer()
{
    return TransferFromModule(ModuleBesideProgram(QUORVANE_TRANSFER_FILE));
}

#else

std::unique_ptr<PageTransfer> TransferFromModule(const QString& moduleFile)
{
    // Builds without a module file have nothing to load, so this always reports the module
    // unavailable.
    return Unavailable(moduleFile);
}

std::unique_ptr<PageTransfer> LoadedTransfer()
{
    return DirectTransfer();
}

#endif
