/*
 * Owns the forms, keeps the visible ones stacked from bottom to top, and runs the loops that feed
 * them input. Modal runs and exclusive scopes push entries on a shared layer list, and the
 * innermost entry decides which forms take input. The loops process one event at a time and
 * repaint before they wait, so state changes just mark the screen as dirty.
 */
#include "toolkit/toolkit.h"

#include <algorithm>

namespace tintmill::toolkit {

Toolkit::Toolkit(platform::Machine& machine) : machine_(machine) {}

Toolkit::~Toolkit() = default;

Form& Toolkit::Load(std::string_view name, const FormBuilder& build) {
  if (Form* f = Find(name)) return *f;
  // The form is registered before it is built, so a lookup by name during building or loading
  // finds it instead of creating another. The list holds pointers, so the reference stays valid
  // when the load handler loads further forms.
  Form& form = *forms_.emplace_back(std::make_unique<Form>(*this, std::string(name)));
  if (build) build(form);
  if (form.OnLoad) form.OnLoad();
  return form;
}

Form* Toolkit::Find(std::string_view name) const {
  for (const auto& f : forms_) {
    if (f->Name() == name) return f.get();
  }
  return nullptr;
}

void Toolkit::SetToolkitColour(int slot, int value) {
  colours_.Set(slot, value);
  Invalidate();
}

// --- Stacking ------------------------------------------------------------------------------------

void Toolkit::BringToFront(Form& form) {
  if (!form.Visible()) return;
  std::vector<Form*> raised{&form};
  // The forms it owns come along, above it, in their order.
  for (std::size_t i = 0; i < raised.size(); ++i) {
    for (Form* f : stack_) {
      if (f->Owner() == raised[i] && std::find(raised.begin(), raised.end(), f) == raised.end()) {
        raised.push_back(f);
      }
    }
  }
  std::vector<Form*> order;
  for (Form* f : stack_) {
    if (std::find(raised.begin(), raised.end(), f) == raised.end()) order.push_back(f);
  }
  std::vector<Form*> top{&form};
  for (Form* f : stack_) {
    if (f != &form && std::find(raised.begin(), raised.end(), f) != raised.end()) top.push_back(f);
  }
  order.insert(order.end(), top.begin(), top.end());
  if (order != stack_) {
    stack_ = std::move(order);
    Invalidate();
  }
}

void Toolkit::FormShown(Form& form) {
  stack_.push_back(&form);
  BringToFront(form);
  if (!pointerShown_) {
    machine_.Mouse().Show();
    pointerShown_ = true;
  }
  Invalidate();
}

void Toolkit::FormHidden(Form& form) {
  stack_.erase(std::remove(stack_.begin(), stack_.end(), &form), stack_.end());
  // Drops the mouse capture too, so it can't keep pointing at a control of a hidden form.
  if (captured_ != nullptr && &captured_->Parent() == &form) captured_ = nullptr;
  menu_.FormHidden(form);
  Invalidate();
}

bool Toolkit::ExclusiveActive() const {
  return std::any_of(layers_.begin(), layers_.end(), [](const InputLayer& l) { return l.exclusive; });
}

bool Toolkit::Accepts(const Form& form) const {
  if (layers_.empty()) return true;
  const Form* top = layers_.back().form;
  return &form == top || form.Owner() == top;
}

Form* Toolkit::ActiveForm() const {
  if (!layers_.empty()) {
    Form* top = layers_.back().form;
    // A hidden form on the innermost layer still blocks the forms beneath it: none of them becomes
    // active.
    if (!top->Visible()) return nullptr;
    // A form it owns may lie above it.
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
      if (*it == top || (*it)->Owner() == top) return *it;
    }
    return top;
  }
  return stack_.empty() ? nullptr : stack_.back();
}

bool Toolkit::DrawnActive(const Form& form) const {
  // Follows the owner chain upwards, so a window is drawn active while a panel it owns has the
  // keyboard.
  for (const Form* f = ActiveForm(); f != nullptr; f = f->Owner()) {
    if (f == &form) return true;
  }
  return false;
}

void Toolkit::Activate(Form& form) {
  if (!stack_.empty() && stack_.back() == &form) return;
  // Clicking an owner whose owned forms lie above it leaves them above it.
  BringToFront(form);
}

// --- Running ----------------------------------------------------------------------------------------

Toolkit::ExclusiveInput::ExclusiveInput(Toolkit& kit, Form& form) : kit_(kit) {
  kit_.layers_.push_back({&form, true});
  kit_.Invalidate();
}

Toolkit::ExclusiveInput::~ExclusiveInput() {
  // Searches from the innermost end, because a modal layer may lie above the exclusive one.
  // std::next(it).base() turns the reverse iterator into a forward one for the same element.
  for (auto it = kit_.layers_.rbegin(); it != kit_.layers_.rend(); ++it) {
    if (it->exclusive) {
      kit_.layers_.erase(std::next(it).base());
      break;
    }
  }
  kit_.Invalidate();
}

// Handles at most one event per call, so callers can check visibility and quitting between events.
// Pending input is used up before the screen is refreshed and the machine waits.
void Toolkit::WaitAndProcess(const std::string& waiter) {
  if (ProcessOne()) return;
  Refresh();
  machine_.backend().SetWaiter(waiter);
  machine_.Pump(true);
  ProcessOne();
}

void Toolkit::RunModal(Form& form) {
  layers_.push_back({&form, false});
  // Removes the layer in a destructor, so it also goes when a handler throws.
  struct Pop {
    Toolkit& kit;
    Form& form;
    ~Pop() {
      for (auto it = kit.layers_.rbegin(); it != kit.layers_.rend(); ++it) {
        if (it->form == &form && !it->exclusive) {
          kit.layers_.erase(std::next(it).base());
          break;
        }
      }
      kit.Invalidate();
    }
  } pop{*this, form};
  Invalidate();
  const std::string waiter = "form " + form.Name();
  while (form.Visible() && !quit_) WaitAndProcess(waiter);
}

void Toolkit::DoEvents() {
  Refresh();
  machine_.Pump(false);
  while (ProcessOne()) {
  }
  Refresh();
}

void Toolkit::Run() {
  while (!quit_) {
    const Form* active = ActiveForm();
    WaitAndProcess(active != nullptr ? "event loop, form " + active->Name() : std::string("event loop"));
  }
  // Paints what the last event changed, since the loop ends without another wait.
  Refresh();
}

}  // namespace tintmill::toolkit
