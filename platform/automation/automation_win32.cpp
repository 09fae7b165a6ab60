// Automation through IDispatch: every member is looked up by name at the moment
// of the call, and every interface pointer is released when its last Variant goes.
// COM's libraries are loaded at the first automation call, not with the program:
// most runs make none, and loading them before the main window shows would slow
// every start.
#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

#include <cstdio>
#include <optional>

#include "platform/automation/automation.h"
#include "platform/win32/system_library_win32.h"
#include "translation/translation.h"
#include "platform/win32/unicode_win32.h"

namespace toravell {

namespace {

// The COM and OLE Automation functions we call, from ole32 and oleaut32.
struct Com {
    decltype(&CLSIDFromProgID) classFromProgId = nullptr;
    decltype(&CoCreateInstance) createInstance = nullptr;
    decltype(&SysAllocStringLen) allocString = nullptr;
    decltype(&SysFreeString) freeString = nullptr;
    decltype(&SysStringLen) stringLength = nullptr;
    decltype(&VariantInit) initVariant = nullptr;
    decltype(&VariantClear) clearVariant = nullptr;
    decltype(&VariantChangeType) changeType = nullptr;

    bool loaded() const {
        return classFromProgId && createInstance && allocString && freeString &&
               stringLength && initVariant && clearVariant && changeType;
    }
};

const Com& com() {
    static const Com c = [] {
        Com f;
        const HMODULE ole = loadSystemLibrary("ole32.dll"), automation = loadSystemLibrary("oleaut32.dll");
        f.classFromProgId = libraryFunction<decltype(f.classFromProgId)>(ole, "CLSIDFromProgID");
        f.createInstance = libraryFunction<decltype(f.createInstance)>(ole, "CoCreateInstance");
        f.allocString = libraryFunction<decltype(f.allocString)>(automation, "SysAllocStringLen");
        f.freeString = libraryFunction<decltype(f.freeString)>(automation, "SysFreeString");
        f.stringLength = libraryFunction<decltype(f.stringLength)>(automation, "SysStringLen");
        f.initVariant = libraryFunction<decltype(f.initVariant)>(automation, "VariantInit");
        f.clearVariant = libraryFunction<decltype(f.clearVariant)>(automation, "VariantClear");
        f.changeType = libraryFunction<decltype(f.changeType)>(automation, "VariantChangeType");
        return f;
    }();
    return c;
}

// This thread's apartment: from its first automation call until the session on
// it ends (or the thread does, where none was made).
thread_local std::optional<ComApartment> apartment;

void enterApartment() {
    if (!apartment || !apartment->entered()) apartment.emplace();
}

// Paths and names cross into automation as UTF-16 and come back as UTF-8.
std::wstring widen(const std::string& text) { return wideText(text); }

std::string narrow(const wchar_t* text, std::size_t length) { return utf8Text(std::wstring_view(text, length)); }

std::string narrow(BSTR text) { return text ? narrow(text, com().stringLength(text)) : std::string(); }

// The system's text for a failure code; COM codes often have none.
AutomationError oleError(HRESULT code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(code), 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    std::string text = length ? utf8Text(std::wstring_view(buffer, length)) : std::string();
    LocalFree(buffer);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.pop_back();
    if (text.empty()) {
        char number[16];
        std::snprintf(number, sizeof number, "%.8x", static_cast<unsigned>(code));
        // TRANSLATORS: %1 is the error's number in hexadecimal.
        text = fill(tr("OLE error %1"), number);
    }
    return AutomationError(text);
}

// Owns one VARIANT and clears it, freeing strings and releasing objects.
struct OwnedVariant {
    VARIANT v;
    OwnedVariant() { com().initVariant(&v); }
    ~OwnedVariant() { com().clearVariant(&v); }
    OwnedVariant(const OwnedVariant&) = delete;
    OwnedVariant& operator=(const OwnedVariant&) = delete;
};

// Frees what an object put into an exception report.
struct OwnedExcepInfo {
    EXCEPINFO info{};
    ~OwnedExcepInfo() {
        com().freeString(info.bstrSource);
        com().freeString(info.bstrDescription);
        com().freeString(info.bstrHelpFile);
    }
};

class DispatchObject : public AutomationObject {
public:
    // Takes over a reference the caller already holds.
    explicit DispatchObject(IDispatch* dispatch) : dispatch_(dispatch) {}
    ~DispatchObject() override { dispatch_->Release(); }
    DispatchObject(const DispatchObject&) = delete;
    DispatchObject& operator=(const DispatchObject&) = delete;

    Variant invoke(const std::string& member, CallKind kind, const std::vector<Variant>& arguments) override {
        std::wstring name = widen(member);
        LPOLESTR names[] = {name.data()};
        DISPID id = 0;
        HRESULT hr = dispatch_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
        if (hr == DISP_E_UNKNOWNNAME || hr == DISP_E_MEMBERNOTFOUND) throw AutomationError(unknownMemberText(member));
        if (FAILED(hr)) throw oleError(hr);

        // Invoke takes the arguments last to first.
        std::vector<OwnedVariant> args(arguments.size());
        for (std::size_t i = 0; i < arguments.size(); ++i) toVariant(arguments[i], args[arguments.size() - 1 - i].v);
        std::vector<VARIANTARG> raw;
        for (OwnedVariant& a : args) raw.push_back(a.v);
        DISPPARAMS params{raw.empty() ? nullptr : raw.data(), nullptr, static_cast<UINT>(raw.size()), 0};

        OwnedVariant result;
        OwnedExcepInfo exception;
        UINT badArgument = 0;
        hr = dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT,
                               kind == CallKind::Method ? DISPATCH_METHOD : DISPATCH_PROPERTYGET, &params, &result.v,
                               &exception.info, &badArgument);
        if (hr == DISP_E_MEMBERNOTFOUND) throw AutomationError(unknownMemberText(member));
        if (hr == DISP_E_EXCEPTION) {
            if (exception.info.pfnDeferredFillIn) exception.info.pfnDeferredFillIn(&exception.info);
            std::string description = narrow(exception.info.bstrDescription);
            if (!description.empty()) throw AutomationError(description);
            throw oleError(exception.info.scode ? exception.info.scode : hr);
        }
        if (FAILED(hr)) throw oleError(hr);
        return fromVariant(result.v);
    }

private:
    static void toVariant(const Variant& value, VARIANT& out) {
        if (value.isInteger()) {
            out.vt = VT_I4;
            out.lVal = value.toInteger();
        } else if (value.isText()) {
            std::wstring text = widen(value.toText());
            out.vt = VT_BSTR;
            out.bstrVal = com().allocString(text.data(), static_cast<UINT>(text.size()));
        } else if (value.isObject()) {
            throw AutomationError(tr("Objects cannot be passed as arguments"));
        }
    }

    static Variant fromVariant(VARIANT& value) {
        switch (value.vt) {
            case VT_EMPTY:
            case VT_NULL: return {};
            case VT_BSTR: return narrow(value.bstrVal);
            case VT_DISPATCH: {
                if (value.pdispVal == nullptr) return {};
                value.pdispVal->AddRef();
                return ObjectRef(std::make_shared<DispatchObject>(value.pdispVal));
            }
            default: break;
        }
        OwnedVariant converted;
        if (SUCCEEDED(com().changeType(&converted.v, &value, 0, VT_I4))) return static_cast<std::int32_t>(converted.v.lVal);
        HRESULT hr = com().changeType(&converted.v, &value, 0, VT_BSTR);
        if (FAILED(hr)) throw oleError(hr);
        return narrow(converted.v.bstrVal);
    }

    IDispatch* dispatch_;
};

ObjectRef createObject(const std::string& progId) {
    if (!com().loaded()) throw AutomationError(tr("COM cannot be loaded on this system"));
    enterApartment();
    std::wstring id = widen(progId);
    CLSID clsid{};
    HRESULT hr = com().classFromProgId(id.c_str(), &clsid);
    if (FAILED(hr)) throw oleError(hr);
    IDispatch* dispatch = nullptr;
    hr = com().createInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch,
                          reinterpret_cast<void**>(&dispatch));
    if (FAILED(hr)) throw oleError(hr);
    if (dispatch == nullptr) throw oleError(E_POINTER);
    return std::make_shared<DispatchObject>(dispatch);
}

}  // namespace

AutomationSession::AutomationSession() = default;

AutomationSession::~AutomationSession() { apartment.reset(); }

AutomationFactory systemAutomationFactory() { return createObject; }

}  // namespace toravell
