using System;
using System.Collections.Generic;

namespace NavmarkIEHelper.Tests
{
    // Records what a facade's events carried, with what the lookups answered during each
    // item-added event.
    internal sealed class EventLog
    {
        internal readonly List<string> Events = new List<string>();
        internal readonly List<object> Senders = new List<object>();

        internal NavmarkManagedCpp.AddItemEventHandler ItemHandler(string strName)
        {
            return (sender, args) =>
            {
                var facade = (NavmarkManagedCpp)sender;
                ManagedLinkInfo info = facade.GetLinkInfo(args.ItemIndex);
                Senders.Add(sender);
                Events.Add(strName + " item " + args.ItemIndex + " " +
                    (info == null ? "-" : info.LinkKind + "/" + info.DocIndex + "/" +
                        info.MainIndex + "/" + info.SubIndex) + " " +
                    (facade.GetLinkString(args.ItemIndex) ?? "-"));
            };
        }

        internal NavmarkManagedCpp.ProgressStepEventHandler StepHandler(string strName)
        {
            return (sender, args) =>
            {
                Senders.Add(sender);
                Events.Add(strName + " step " + args.Value + " of " + args.ValueMax);
            };
        }

        internal void Subscribe(NavmarkManagedCpp facade, string strName)
        {
            facade.AddItemEvent += ItemHandler(strName);
            facade.ProgressStepEvent += StepHandler(strName);
        }
    }
}
