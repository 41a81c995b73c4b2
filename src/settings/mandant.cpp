/*
 * Holds the three settings objects in file-local slots; each is created on first access and
 * destroyed by FreeMandantObjects, after which the next accessor builds a fresh one with initial
 * values.
 */
#include "settings/mandant.h"

#include <memory>

namespace {
std::unique_ptr<TMandant> g_mandant;
std::unique_ptr<TNummernkreis> g_nummernkreis;
std::unique_ptr<TDruckvorschauKonfig> g_druckvorschau;

template <typename T>
T* instance(std::unique_ptr<T>& slot)
{
    if (!slot)
        slot = std::make_unique<T>();
    return slot.get();
}
} // namespace

TMandant* GetMandant() { return instance(g_mandant); }
TNummernkreis* GetNummernkreis() { return instance(g_nummernkreis); }
TDruckvorschauKonfig* GetDruckvorschauKonfig() { return instance(g_druckvorschau); }

void FreeMandantObjects()
{
    g_mandant.reset();
    g_nummernkreis.reset();
    g_druckvorschau.reset();
}
