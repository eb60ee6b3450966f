using System;
using NUnit.Framework;

namespace NavmarkIEHelper.Tests
{
    // The types a client builds or reads without a scan: kinds, descriptors, event arguments.
    [TestFixture]
    public class ManagedTypesTest
    {
        [TestCase(LinkKind.Link, 0)]
        [TestCase(LinkKind.Ref, 1)]
        [TestCase(LinkKind.Applet, 2)]
        [TestCase(LinkKind.Form, 3)]
        [TestCase(LinkKind.Button, 4)]
        [TestCase(LinkKind.TextBox, 5)]
        [TestCase(LinkKind.CheckBox, 6)]
        [TestCase(LinkKind.RadioButton, 7)]
        [TestCase(LinkKind.Image, 8)]
        [TestCase(LinkKind.ComboBox, 9)]
        [TestCase(LinkKind.Embed, 10)]
        public void KindsCarryTheLibrarysNumbers(LinkKind kind, int nNumber)
        {
            Assert.That((int)kind, Is.EqualTo(nNumber));
        }

        [Test]
        public void KindsAreExactlyTheElevenOfTheLibrary()
        {
            Assert.That(Enum.GetUnderlyingType(typeof(LinkKind)), Is.EqualTo(typeof(int)));
            Assert.That(Enum.GetValues(typeof(LinkKind)).Length, Is.EqualTo(11));
        }

        [Test]
        public void DescriptorKeepsItsFourValues()
        {
            var info = new ManagedLinkInfo(LinkKind.ComboBox, 2, 7, 3);
            Assert.That(info.LinkKind, Is.EqualTo(LinkKind.ComboBox));
            Assert.That(info.DocIndex, Is.EqualTo(2));
            Assert.That(info.MainIndex, Is.EqualTo(7));
            Assert.That(info.SubIndex, Is.EqualTo(3));
        }

        [Test]
        public void DescriptorOfThreeValuesHasSubIndexZero()
        {
            var info = new ManagedLinkInfo(LinkKind.Embed, 1, 4);
            Assert.That(new[] { info.DocIndex, info.MainIndex, info.SubIndex },
                Is.EqualTo(new[] { 1, 4, 0 }));
        }

        [Test]
        public void DescriptorSaysItsKindAndIndices()
        {
            Assert.That(new ManagedLinkInfo(LinkKind.TextBox, 1, 0, 2).ToString(),
                Is.EqualTo("TextBox in document 1, main index 0, sub index 2"));
            Assert.That(new ManagedLinkInfo((LinkKind)42, 0, 3).ToString(),
                Is.EqualTo("42 in document 0, main index 3, sub index 0"));
        }

        [Test]
        public void DescriptorHasNoSetters()
        {
            foreach (var property in typeof(ManagedLinkInfo).GetProperties())
            {
                Assert.That(property.CanWrite, Is.False, property.Name);
            }
        }

        [Test]
        public void EventArgumentsAreSettableEventArgs()
        {
            var item = new NavmarkManagedCpp.AddItemEventArgs(4);
            item.ItemIndex = 99;
            var step = new NavmarkManagedCpp.ProgressStepEventArgs(3, 40);
            step.Value = 5;
            step.ValueMax = 41;
            Assert.That(item, Is.InstanceOf<EventArgs>());
            Assert.That(step, Is.InstanceOf<EventArgs>());
            Assert.That(new[] { item.ItemIndex, step.Value, step.ValueMax },
                Is.EqualTo(new[] { 99, 5, 41 }));
        }
    }
}
